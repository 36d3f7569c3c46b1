// Image list files read through the shipped native format module: a list file brings the grid
// its document keeps and every cell of it, and a file that does not read leaves the list as it
// was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "document/doc_list_grid.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/tool_ids.h"
#include "foundation/temp_storage.h"
#include "io/export/export_run.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/engine.h"
#include "tests/io/io_fixture.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/tool_state.h"

namespace {

// Round-trips an image list through disk: the helper exports a small document carrying a grid, and
// the test loads that file into a local ToolState and then tries two loads that must fail. The
// engine and temporary storage start once for the whole suite, ahead of any image or export, and
// stop in reverse order.
class ImageListFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(StartShippedLayer());
    ASSERT_EQ(ImgEngineStart(), 1);
    ASSERT_EQ(TempStorageStartup(), 1);
  }
  static void TearDownTestSuite() {
    TempStorageShutdown();
    ImgEngineStop();
  }
  // A list file of a 40 x 20 image keeping `grid` (none for 0 rows).
  static std::string ListFile(const std::string& name, const DocListGrid& grid) {
    const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
    DocRecord* record =
        DocFromBitmap(ImgCreate(IMG_RGB24, 40, 20, 2834646, 2834646, IMG_STORE_TILES, &red, nullptr));
    EXPECT_NE(record, nullptr);
    if (grid.rows) DocSetListGrid(record, grid);
    const std::string path = IoScratchFolder() + name;
    EXPECT_EQ(ExportFile(path.c_str(), nullptr, DOC_FORMAT_NATIVE, 0, record, 0, 1), 1);
    // The record goes before the load, so the grid can reach the test only through the file.
    DocFree(&record);
    return path;
  }
};

TEST_F(ImageListFiles, AListFileBringsItsGridAndEveryCellOfItAndAFileThatDoesNotReadChangesNothing) {
  const std::string path = ListFile("stars.lmn", {2, 4, 7, LIST_KIND_PLAIN});
  ToolState state = {};
  state.toolId = TOOL_IMAGE_STAMP;
  // Ones differ from the grid's 2, 4 and 7, so the values expected below must come from the load.
  state.stampRows = state.stampColumns = state.stampCount = 1;
  state.stampFirst = state.stampLast = 1;
  ASSERT_TRUE(ImageListLoad(0, &state, path.c_str()));
  ASSERT_NE(state.image34531, nullptr);
  EXPECT_EQ(state.image34531->width, 40);
  EXPECT_EQ(state.image34531->height, 20);
  EXPECT_EQ(path, state.imagePath34531);
  EXPECT_EQ(state.stampRows, 2);
  EXPECT_EQ(state.stampColumns, 4);
  // Seven of the 2 x 4 = 8 cells: the count is the grid's own, not rows times columns.
  EXPECT_EQ(state.stampCount, 7);
  EXPECT_EQ(state.stampFirst, 1);
  EXPECT_EQ(state.stampLast, 7);
  EXPECT_EQ(state.presetChanged, 1);

  ImageHeader* loaded = state.image34531;
  // A successful load would set the range to 1 to 7 again, so a surviving 3 shows that neither
  // failure touched it.
  state.stampFirst = state.stampLast = 3;
  EXPECT_FALSE(ImageListLoad(0, &state, (IoScratchFolder() + "missing.lmn").c_str()));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load opens it.
  std::ofstream(IoScratchFolder() + "damaged.lmn") << "not a list";
  EXPECT_FALSE(ImageListLoad(0, &state, (IoScratchFolder() + "damaged.lmn").c_str()));
  // Compares pointers: the same image object must stay, not an equal copy.
  EXPECT_EQ(state.image34531, loaded);
  EXPECT_EQ(path, state.imagePath34531);
  EXPECT_EQ(state.stampCount, 7);
  EXPECT_EQ(state.stampFirst, 3);
  ImgFree(state.image34531);
}

}  // namespace
