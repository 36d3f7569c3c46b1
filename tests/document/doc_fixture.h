// What the document tests share: the engine, a scratch tile cache and the resource module
// around each test; a recording table of document hooks with a stand-in document; records and
// objects made in one call; pixels read and written through the rect transfer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "geometry/matrix.h"
#include "tests/raster/raster_test_util.h"
#include "tests/raster/rect_print.h"

namespace doc_test {

struct RecordFree {
  void operator()(DocRecord* record) const { DocFree(&record); }
};
using DocPtr = std::unique_ptr<DocRecord, RecordFree>;

// What the recording hooks saw and what they answer; one per test, reset by the fixture.
struct HookLog {
  int objectModes = 0;
  int nextObjectNumber = 1;
  double progressBase = 0;
  double progressSpan = 0;
  std::vector<int> modified;      // values handed to the document's modified flag
  std::vector<int> progress;      // values reported to the status bar
  std::vector<UINT> statusTexts;  // ids shown in the status bar (0 clears)
  std::vector<std::string> warnings;
  int toolAborts = 0;
  int freedUndo = 0;
  int panelNotices = 0;
  int okCancelAnswer = 1;  // IDOK
  int questions = 0;
  int marquees = 0;
};

// The document pointer the recorded records carry; the hooks never look behind it.
CImageDocument* FakeDocument();

// The installed table's log.
HookLog& Log();

class DocTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs the recording hooks (the fixture removes them again).
  void Record();

  ScratchTileCache cache_;
};

// A new RGB record (or of another colour mode) in the paper colour, 72 dots per inch.
DocPtr NewRecord(int32_t width, int32_t height, int colorMode = 1);

// An RGB image of one colour.
ImageHeader* SolidImage(int32_t width, int32_t height, int red, int green, int blue);

// Appends an object of one colour over the rect: with a mask of one level, or without mask when
// the level is negative. Its box is its rect; the record's mask is attached to it.
ObjectNode* AddObject(DocRecord* record, const RectL& rect, int red, int green, int blue,
                      int maskLevel = -1);

// Pixels.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
Rgb PixelAt(const ImageHeader* image, int32_t x, int32_t y);
int LevelAt(const ImageHeader* image, int32_t x, int32_t y);
// Sets the rect of an 8-bit image to a level, past its mask and record.
void SetLevels(ImageHeader* image, const RectL& rect, int level);
// Every byte of an image, row by row from the bottom, without padding.
std::vector<uint8_t> BytesOf(ImageHeader* image);
// A scale about the origin and then a turn by `angle` tenths of a degree, in one matrix.
Matrix2D ScaledTurn(double scale, int32_t angle);

}  // namespace doc_test
