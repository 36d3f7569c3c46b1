// Saving from the running program, driven by keys: a native file whose object carries a link,
// saved as GIF, asks for the image map; Return writes the GIF, which holds the document as it
// is drawn, and the HTML map beside it with the object's area; Cancel there saves nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/render.h"
#include "foundation/memory/memory.h"
#include "io/export/export_run.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_test.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 120, HEIGHT = 80;

char* Copy(const char* text) {
  char* copy = static_cast<char*>(MemAlloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Ramps of 8-bit samples: a grey image, or a mask.
ImageHeader* Ramps(int32_t type, int32_t width, int32_t height, int seed) {
  ImageHeader* image = ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const int32_t stride = (width + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) rows[size_t(y) * stride + x] = uint8_t(seed + 3 * x + 5 * y);
  ImgWriteRect(image, 0, 0, width, height, stride, rows.data(), 0);
  return image;
}

// A grey document with a linked object over (30, 59, 69, 40), masked and at 60 %, saved in the
// native format to `file`; the document as it is drawn goes to `drawn` as PNG.
testing::AssertionResult WriteLinkedDocument(const fs::path& file, const fs::path& drawn) {
  DocRecord* record = DocFromBitmap(Ramps(IMG_GRAY8, WIDTH, HEIGHT, 0));
  ObjectNode* object = NodeCreate(Ramps(IMG_GRAY8, 40, 20, 90));
  object->rect = object->box = {30, 59, 69, 40};
  object->nodeMask = Ramps(IMG_MASK8, 40, 20, 128);
  object->opacity = 60;
  object->linkUrl = Copy("http://example.org/a?b=1&c=2");
  object->hotSpotShape = 1;
  DocAppendObject(record, object);
  const bool saved = ExportFile(file.c_str(), nullptr, 1799, 0, record, 0, 1) == 1;
  ImageHeader* flat = ImgCreate(IMG_GRAY8, WIDTH, HEIGHT, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const bool rendered = DocRender(flat, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_BLACK) == 1;
  const std::vector<uint8_t> pixels = PixelsOf(flat);
  ImgFree(flat);
  DocFree(&record);
  if (!saved) return testing::AssertionFailure() << "the native file was not written";
  if (!rendered) return testing::AssertionFailure() << "the document was not drawn";
  const fs::path pgm = fs::path(drawn).replace_extension(".pgm");
  std::ofstream(pgm, std::ios::binary)
      << "P5\n" << WIDTH << " " << HEIGHT << "\n255\n"
      << std::string(pixels.begin(), pixels.end());
  if (!MagickMake({pgm.string(), drawn.string()}, drawn.string()))
    return testing::AssertionFailure() << "the drawn document's PNG was not written";
  return testing::AssertionSuccess();
}

class ExportX11 : public FormatTest {};

TEST_F(ExportX11, SavingLinkedObjectsAsGifWritesTheImageMapBesideIt) {
  const fs::path root = road::FreshRoot("export-maps");
  ASSERT_TRUE(WriteLinkedDocument(root / "linked.lmn", root / "drawn.png"));
  road::ImageRun run;
  ASSERT_TRUE(road::StartOnImage(root, "linked.lmn", [](const Surface&) { return POINT{0, 0}; }, &run));

  // Save As GIF: the objects will be merged (OK), then the image map dialog; Return takes its
  // choices as they stand (the maps named after the file).
  EXPECT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long dialog = WaitForWindow("^Save As$");
  ASSERT_TRUE(dialog != 0 && WaitForFocus(dialog));
  const fs::path gif = root / "linked.gif";
  EXPECT_TRUE(TypeText(gif.string()));
  EXPECT_EQ(road::Keys({"Return"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner - Warning$"), 0u);
  EXPECT_EQ(road::Keys({"Return"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Image Map$"), 0u) << "the image map is asked for";
  EXPECT_EQ(road::Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^linked.gif - Limner$", true).size() == 1; }));

  // The GIF holds what the document draws.
  ASSERT_TRUE(fs::exists(gif));
  EXPECT_EQ(RunTool({"compare", "-metric", "AE", gif.string(), (root / "drawn.png").string(), "null:"}), 0);
  // The map beside it: the object's rectangle, rows counted from the top.
  const fs::path html = root / "linked.html";
  ASSERT_TRUE(fs::exists(html));
  EXPECT_FALSE(fs::exists(root / "linked.map"));
  std::string coords;
  EXPECT_EQ(RunTool({"xmllint", "--html", "--xpath", "string(//area[1]/@coords)", html.string()}, &coords), 0);
  EXPECT_EQ(coords.substr(0, coords.find('\n')), "30,20,69,39");
  std::string src;
  RunTool({"xmllint", "--html", "--xpath", "string(//img/@src)", html.string()}, &src);
  EXPECT_EQ(src.substr(0, src.find('\n')), "linked.gif");

  // Cancel in the image map dialog stops the save: nothing is written.
  EXPECT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long again = WaitForWindow("^Save As$");
  ASSERT_TRUE(again != 0 && WaitForFocus(again));
  EXPECT_TRUE(TypeText((root / "again.gif").string()));
  EXPECT_EQ(road::Keys({"Return"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner - Warning$"), 0u);
  EXPECT_EQ(road::Keys({"Return"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow("^Image Map$"), 0u);
  EXPECT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone("^Image Map$"));
  EXPECT_TRUE(WaitForFocus(run.frame));
  EXPECT_FALSE(fs::exists(root / "again.gif"));
  EXPECT_FALSE(fs::exists(root / "again.html"));

  // Saved: the frame closes without a question.
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
