// The curve shift: its preset folder and first preset, the 258 calls it records, a flat curve
// that moves nothing, the document after Do equal to FxCurveShiftRun over the composite (also
// through a document mask), the paint colour's nearest index filling a paletted image's edge,
// Undo and Redo, and a replay of its calls.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "color/convert.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/curve_shift_effect.h"
#include "effects/effect_strings.h"
#include "effects/engine/curve_wave.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/palettes/palette_lookup.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

// Checks the curve shift command on small documents, comparing image hashes, history ids or raw
// bytes with a result worked out separately. The fixture writes a folder of its own into the
// preset setting before a test makes any command, so LoadPresets finds just the files that test
// puts there. Commands asked only for presets live on the stack, while those given to Run are made
// with new and are not deleted by the tests.
class CurveShift : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("limner-curves-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string section = ResLoadString(FX_STR_SECTION);
    IniSetString(section.c_str(), ResLoadString(2568), folder_.c_str());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    EffectTest::TearDown();
  }
  std::filesystem::path folder_;
};

// A curve that rises across its entries.
CEffect12112* Shaped(CImageDocument* doc, int32_t amount, int32_t edge, int32_t direction) {
  auto* command = new CEffect12112(doc);
  command->amount = amount;
  command->edgeMode = edge;
  command->direction = direction;
  // The rise wraps once: entry 0 is 40, entry 123 is 255, entry 124 is 257 % 256 = 1, and entry
  // 255 ends at 230.
  for (int i = 0; i < 256; ++i) command->curve[i] = uint8_t((i * 7 / 4 + 40) % 256);
  return command;
}

TEST_F(CurveShift, WithoutANameTheFirstMatchingCurveBecomesIt) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 20);
  CEffect12112 none(doc);
  EXPECT_EQ(none.LoadPresets(), -1);
  EXPECT_STREQ(none.presetName, "");
  // bend.crv is written second but sorts first, so index 0 below does not follow the order of
  // creation.
  for (const char* name : {"wave.crv", "bend.crv", "notes.txt"}) {
    std::ofstream(folder_ / name) << "x";
  }
  CEffect12112 found(doc);
  EXPECT_EQ(found.LoadPresets(), 0);
  EXPECT_STREQ(found.presetName, "bend.crv");
  EXPECT_EQ(std::string(found.presetFolder), folder_.string());
  Close(doc);
}

TEST_F(CurveShift, RecordsTheValuesEveryEntryAndTheRun) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 4);
  ASSERT_EQ(Shaped(doc, 60, 1, 1)->Run(RUN_COMMIT), 1);
  // 258 calls: the first opens the group of the others.
  std::string want = "275[";
  // One 309 per curve entry; with the 275 and the 310 that makes 1 + 256 + 1 = 258.
  for (int i = 0; i < 256; ++i) want += "309 ";
  want += "310]";
  EXPECT_EQ(HistoryIds(doc), want);
  Close(doc);
}

TEST_F(CurveShift, AFlatCurveMovesNothing) {
  for (const int32_t amount : {0, 50, 100}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40, 5);
    const uint64_t before = cmd_test::ImageHash(doc->record->objects->bitmap);
    // The curve stays as the constructor leaves it, so the amount alone must not move a pixel.
    auto* command = new CEffect12112(doc);
    command->amount = amount;
    command->direction = 1;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), before) << amount;
    Close(doc);
  }
}

TEST_F(CurveShift, TheDocumentHoldsTheEnginesRunThroughTheMaskAndUndoes) {
  struct Case {
    int32_t type, amount, edge, direction;
  };
  for (const Case& c : {Case{IMG_RGB24, 80, 0, 0}, Case{IMG_GRAY8, 100, 1, 1},
                        Case{IMG_CMYK32, 40, 2, 2}}) {
    CImageDocument* doc = NewImageDocument(c.type, 120, 90, 6);
    const RectL area = {10, 70, 100, 15};
    SetDocumentMask(doc, area);
    ImagePtr before = CopyOfBase(doc);
    CEffect12112* command = Shaped(doc, c.amount, c.edge, c.direction);
    // What the Do makes: the engine over the area, row of tiles by row of tiles.
    ImagePtr want = CopyOfImage(before.get());
    const int32_t h = before->tileHeight;
    for (int32_t y = area.bottom; y <= area.top;) {
      // Rows are inclusive and count upward from bottom to top. With tiles 64 high, for example,
      // the area's rows 15 to 70 split into 15 to 63 and 64 to 70.
      const int32_t top = std::min(area.top, (y / h + 1) * h - 1);
      const RectL block = {area.x0, top, area.x1, y};
      const int32_t bw = RectWidth(block), bh = RectHeight(block);
      ImagePtr result(CreateImageLike(before.get(), bw, bh));
      const RectL at = {0, bh - 1, bw - 1, 0};
      ColorRec fill;
      // Must be set before Run, so that the command and the expected image fill the edge with the
      // same colour.
      PaintColour() = ClrPlain(CLR_RGB, 30, 160, 220, 0);
      ClrConvert(&fill, CLR_RGB, &PaintColour());
      // Every block reads from the untouched copy, never from want, so no row of tiles picks up
      // pixels already shifted. Directions 0 and 2 both reach the engine as 0.
      EXPECT_EQ(FxCurveShiftRun(result.get(), &at, before.get(), &block, &area, nullptr,
                                c.amount, c.direction == 1 ? 1 : 0, c.edge, command->curve,
                                fill),
                0);
      ASSERT_TRUE(ImgComposite(nullptr, want.get(), block.x0, block.bottom, bw, bh, nullptr,
                               result.get(), 0, 0, bw, bh, nullptr, 0));
      y = top + 1;
    }
    // This pointer is used again after Run, Undo and Redo, so the test relies on all three
    // changing the bitmap in place.
    ImageHeader* base = doc->record->objects->bitmap;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    const uint64_t after = cmd_test::ImageHash(base);
    EXPECT_EQ(after, cmd_test::ImageHash(want.get())) << c.type;
    // Without this, a shift that moved nothing in both the engine and the command would pass.
    EXPECT_NE(after, cmd_test::ImageHash(before.get())) << c.type;
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(cmd_test::ImageHash(base), cmd_test::ImageHash(before.get())) << c.type;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(cmd_test::ImageHash(base), after) << c.type;

    // The replay can only match if it starts from the same pixels and the same mask.
    CImageDocument* replayed = NewImageDocument(c.type, 120, 90, 6);
    SetDocumentMask(replayed, area);
    EXPECT_EQ(ReplayHistory(doc, replayed), 0);
    EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), after) << c.type;
    Close(doc);
    Close(replayed);
  }
}

TEST_F(CurveShift, APalettedEdgeTakesTheIndexNearestThePaintColour) {
  CImageDocument* doc = NewImageDocument(IMG_PAL8_STD, 80, 60, 7);
  PaintColour() = ClrPlain(CLR_RGB, 10, 240, 20, 0);  // blue 10, green 240, red 20
  ImageHeader* base = doc->record->objects->bitmap;
  ASSERT_EQ(base->type, IMG_PALETTED);
  // The lookup takes red, green, blue, the reverse of the order given to ClrPlain above.
  const int index = PalNearestIndex(base->palette, 20, 240, 10);
  // Every column moved by a whole half: what comes in from beyond the edge is the fill.
  auto* command = new CEffect12112(doc);
  command->amount = 100;
  command->edgeMode = 2;
  command->direction = 1;
  std::memset(command->curve, 0, sizeof command->curve);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> bytes = cmd_test::AreaBytes(base, {0, 59, 79, 0});
  int filled = 0;
  for (const uint8_t b : bytes) filled += b == index;
  // Half of the 4800 pixels would be 2400; the bound of 1600 leaves room, and pixels that already
  // had this index count too.
  EXPECT_GE(filled, 80 * 60 / 3);
  Close(doc);
}

}  // namespace
}  // namespace fx_test
