// What the tests of the whole-image commands share: a document of random pixels with two
// objects and a mask, the hashes of everything a record holds, the arguments of the newest
// recorded call, and a shell whose new document windows are documents the test keeps (the
// newest one active).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {

// The bytes of a record: its size and colour mode, its base image, each object's rect and
// bitmap (and mask), and the mask, hashed.
struct RecordPrint {
  int32_t width, height, mode;
  uint64_t base;
  std::vector<RectL> rects;
  std::vector<uint64_t> objects;
  uint64_t mask;
  bool operator==(const RecordPrint& other) const;
};
RecordPrint PrintOf(DocRecord* record);

// The newest history entry's id and its arguments as 32-bit integers (texts as -1).
struct RecordedCall {
  DISPID id = 0;
  std::vector<int32_t> args;
};
RecordedCall NewestCall(CImageDocument* doc);

// A pixel's bytes.
std::vector<uint8_t> PixelAt(ImageHeader* image, int32_t x, int32_t y);

class WholeImageTest : public PixelUndoTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // An RGB document of random pixels with an object at the top-left corner ({0, h - 1,
  // 9, h - 10}), a masked one further in ({12, 14, 21, 6}) and a mask over {4, 20, 24, 2}.
  CImageDocument* ThreeLayerDocument(int32_t width = 40, int32_t height = 30);

 public:
  // The documents the commands opened windows for, in order (deleted at the end).
  static std::vector<CImageDocument*>& Opened();
};

}  // namespace cmd_test
