// Image maps: the areas of linked objects in the client-side HTML file (which xmllint reads)
// and the NCSA map file, with y counted from the top row 0; which files each style writes;
// escaped texts; the image-type line; line breaks refused in the map file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "io/export/image_maps.h"
#include "io/filter/filter_request.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_harness.h"

namespace {

// The text is put in a MemAlloc block because the object's strings are released with MemFree, as
// the refusal test does with the alternative text; a literal could not stand there.
char* Copy(const char* text) {
  char* copy = static_cast<char*>(MemAlloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// A 100 x 50 record with one linked object over (10, 39, 29, 20).
struct MapFixture : testing::Test {
  DocRecord* record = nullptr;
  ObjectNode* object = nullptr;
  FilterRequest request = {};
  std::string image = IoScratchFolder() + "maps/picture.gif";
  ImageMapOptions options;

  void SetUp() override {
    // Clears what an earlier test or run left, since several tests check that a file does not
    // exist.
    std::filesystem::remove_all(IoScratchFolder() + "maps");
    std::filesystem::create_directories(IoScratchFolder() + "maps");
    record = DocFromBitmap(ImgCreate(IMG_RGB24, 100, 50, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
    object = NodeCreate(ImgCreate(IMG_RGB24, 20, 20, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
    // Left, top, right, bottom with both ends included and y counted from the bottom: 29 - 10 + 1
    // = 20 columns and 39 - 20 + 1 = 20 rows, the size of the bitmap.
    object->rect = {10, 39, 29, 20};
    object->linkUrl = Copy("http://x/a?b=1&c=\"<2>\"");
    object->hotSpotShape = 1;
    DocAppendObject(record, object);
    // The request only points into the image string, so that string is a member and must not be
    // changed while the request is in use.
    request.fileName = image.data();
    request.formatId = 773;
    options.baseName = IoScratchFolder() + "maps/picture";
    options.mapName = "Map<1>";
  }
  void TearDown() override { DocFree(&record); }

  std::string Client() const { return options.baseName + ".html"; }
  std::string Server() const { return options.baseName + ".map"; }
  // Evaluates the query on the client file and gives its result as text, without the one line end
  // that xmllint adds. A failed run gives a marker instead of an empty string, so it cannot pass
  // for an empty attribute.
  std::string Xpath(const std::string& query) const {
    int status = -1;
    std::string out = RunProgram({"xmllint", "--html", "--xpath", query, Client()}, &status);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return status == 0 ? out : "(xmllint failed)";
  }
};

TEST_F(MapFixture, AreasCountRowsFromTheTopAndReadBackThroughAnHtmlParser) {
  ASSERT_EQ(WriteImageMaps(record, &request, options), 1);
  EXPECT_TRUE(std::filesystem::exists(Client()));
  EXPECT_FALSE(std::filesystem::exists(Server()));
  int status = -1;
  RunProgram({"xmllint", "--html", "--noout", Client()}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Xpath("string(//area[1]/@shape)"), "rect");
  // In an image of 50 rows the last row is 49, so the top is 49 - 39 = 10 and the bottom 49 - 20 =
  // 29.
  EXPECT_EQ(Xpath("string(//area[1]/@coords)"), "10,10,29,29");
  // The link and map name come back as they were, escaped in the file.
  EXPECT_EQ(Xpath("string(//area[1]/@href)"), "http://x/a?b=1&c=\"<2>\"");
  EXPECT_EQ(Xpath("string(//map/@name)"), "Map<1>");
  EXPECT_EQ(Xpath("string(//img/@usemap)"), "#Map<1>");
  EXPECT_EQ(Xpath("string(//img/@src)"), "picture.gif");
  // The parser undoes the escapes, so only the raw bytes show that they were written.
  EXPECT_NE(IoReadFile(Client()).find("&amp;c=&quot;&lt;2&gt;&quot;"), std::string::npos);

  object->hotSpotShape = 3;
  ASSERT_EQ(WriteImageMaps(record, &request, options), 1);
  EXPECT_EQ(Xpath("string(//area[1]/@shape)"), "circle");
  // Halves are cut off, and before y is turned over: x is (10 + 29) / 2 = 19, y is 49 - (20 + 39)
  // / 2 = 20, and the radius (29 - 10) / 2 = 9. Halving the turned rows 10 and 29 would give 19
  // for y.
  EXPECT_EQ(Xpath("string(//area[1]/@coords)"), "19,20,9");
}

TEST_F(MapFixture, ServerFileAndStyles) {
  object->hotSpotShape = 3;
  options.withInfo = 1;
  options.info[0] = "Made for the test";
  // Style 4 writes the map file alone. It has to run before style 1 below, which writes the client
  // file whose absence is checked here.
  options.style = 4;
  ASSERT_EQ(WriteImageMaps(record, &request, options), 1);
  EXPECT_FALSE(std::filesystem::exists(Client()));
  const std::string map = IoReadFile(Server());
  const std::string prefix = IMAGE_MAP_SERVER_PREFIX;
  EXPECT_EQ(prefix.size(), 28u);
  EXPECT_EQ(map.rfind(prefix, 0), 0u);
  EXPECT_NE(map.find("\n" + prefix + "First: Made for the test\n"), std::string::npos);
  // The link stands unescaped in the map file, unlike in the HTML. The line ends on both sides
  // make the match a whole line.
  EXPECT_NE(map.find("\ncircle http://x/a?b=1&c=\"<2>\" 19,20 9,9\n"), std::string::npos);
  EXPECT_NE(map.find("\n" + prefix + "Alt: (none)\n"), std::string::npos);

  object->hotSpotShape = 1;
  options.style = 1;
  ASSERT_EQ(WriteImageMaps(record, &request, options), 1);
  EXPECT_TRUE(std::filesystem::exists(Client()));
  EXPECT_NE(IoReadFile(Server()).find("\nrect http://x/a?b=1&c=\"<2>\" 10,10 29,29\n"), std::string::npos);
  // With both files written, the client file also links to the map file by its bare name.
  EXPECT_EQ(Xpath("string(//a/@href)"), "picture.map");
  EXPECT_EQ(Xpath("string(//area[1]/@coords)"), "10,10,29,29");
}

TEST_F(MapFixture, FilesThatCannotBeRightAreNotLeft) {
  struct Case {
    const char* what;
    int style;
    int32_t format;
    const char* alt;
    int shape;
  };
  const Case cases[] = {
      {"image type of another format: no client file", 0, 0x707, nullptr, 1},
      {"image type of another format: no server file", 3, 0x707, nullptr, 1},
      {"a line break in the map file", 3, 773, "two\nlines", 1},
      {"a shape code above 3", 0, 773, nullptr, 4},
      {"a failed client file stops the server file", 1, 0x707, nullptr, 1},
  };
  options.withInfo = 1;
  // The image-type line is what makes the cases with 0x707 (1799) fail, as that format has no type
  // to name there.
  options.withImageType = 1;
  for (const Case& c : cases) {
    request.formatId = c.format;
    object->hotSpotShape = c.shape;
    // The object owns its alternative text, so the copy of the previous case is released before
    // the pointer is replaced.
    MemFree(object->linkAltText);
    object->linkAltText = c.alt ? Copy(c.alt) : nullptr;
    options.style = c.style;
    EXPECT_EQ(WriteImageMaps(record, &request, options), 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Client())) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Server())) << c.what;
  }
  // The types of the three web formats.
  for (int32_t format : {773, 774, 802}) {
    request.formatId = format;
    object->hotSpotShape = 1;
    options.style = 0;
    EXPECT_EQ(WriteImageMaps(record, &request, options), 1) << format;
  }
  // The file read is that of the last round, 802. The type follows the format id and not the
  // extension, as the name still ends in .gif.
  EXPECT_NE(IoReadFile(Client()).find("<!-- Image: png picture.gif -->"), std::string::npos);
}

// A polygon object's area is the first outline traced around its mask (a mask of two parts
// gives the lower one, met first), in both files; without a mask it has no area.
TEST_F(MapFixture, PolygonAreasFollowTheFirstOutlineOfTheMask) {
  ImageHeader* mask = ImgCreate(IMG_MASK8, 20, 20, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(mask, nullptr);
  const int32_t stride = 20;
  std::vector<uint8_t> rows(size_t(stride) * 20, 0);
  for (int y = 2; y <= 9; ++y)  // rows from the bottom
    for (int x = 2; x <= 9; ++x) rows[size_t(y * stride + x)] = 255;
  // The upper part would lie at x 24..27 and y 12..15 on the map, so tracing it, or both parts,
  // would change the limits checked below.
  for (int y = 14; y <= 17; ++y)
    for (int x = 14; x <= 17; ++x) rows[size_t(y * stride + x)] = 200;
  ASSERT_TRUE(ImgWriteRect(mask, 0, 0, 20, 20, stride, rows.data(), 0));
  object->nodeMask = mask;
  object->hotSpotShape = 2;
  options.style = 1;
  ASSERT_EQ(WriteImageMaps(record, &request, options), 1);
  EXPECT_EQ(Xpath("string(//area[1]/@shape)"), "poly");
  // The square's corners on the map: x 10 + 2..9, y 49 - (20 + 2..9).
  std::vector<int> coords;
  std::stringstream list(Xpath("string(//area[1]/@coords)"));
  for (std::string n; std::getline(list, n, ',');) coords.push_back(std::stoi(n));
  ASSERT_GE(coords.size(), 6u);
  ASSERT_EQ(coords.size() % 2, 0u);
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  std::string pairs;
  for (size_t i = 0; i < coords.size(); i += 2) {
    minX = std::min(minX, coords[i]);
    maxX = std::max(maxX, coords[i]);
    minY = std::min(minY, coords[i + 1]);
    maxY = std::max(maxY, coords[i + 1]);
    // Rebuilds the list in the map file's form, so that file must hold the same points in the same
    // order.
    pairs += " " + std::to_string(coords[i]) + "," + std::to_string(coords[i + 1]);
  }
  // Only the limits are compared, which leaves the starting corner and the number of points open.
  EXPECT_EQ(std::vector<int>({minX, maxX, minY, maxY}), std::vector<int>({12, 19, 20, 27}));
  EXPECT_NE(IoReadFile(Server()).find("\npoly http://x/a?b=1&c=\"<2>\"" + pairs + "\n"), std::string::npos);

  // Without a mask: the alternative text's line, and no area.
  object->nodeMask = nullptr;
  // The object has let go of the mask by now, so neither the next write nor TearDown can reach the
  // freed image.
  ImgFree(mask);
  ASSERT_EQ(WriteImageMaps(record, &request, options), 1);
  EXPECT_EQ(Xpath("count(//area)"), "0");
  const std::string map = IoReadFile(Server());
  EXPECT_NE(map.find("Alt: (none)"), std::string::npos);
  EXPECT_EQ(map.find("poly "), std::string::npos);
}

}  // namespace
