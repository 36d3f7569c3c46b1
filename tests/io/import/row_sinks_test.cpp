// The import row sinks: the image type of a request, rows into the result image, into an image
// object page by page, and into a temporary image store (bottom-up rows, white-first one-bit rows with the module's buffer
// left alone, writes outside the store refused, rows that follow each other in one write), and a
// request's palette from an image.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/filter/filter_request.h"
#include "io/import/row_sinks.h"
#include "document/temp_image.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "render/image_ref.h"
#include "tests/io/caught_boxes.h"

namespace {

using Sinks = BoxesCaught;

// A request of the size and depth with a palette of blue, green, red bytes.
struct SinkRequest {
  // The request points at the state and palette beside it in this struct, so an object must stay
  // where it was built; a copy's request would still point into the first one.
  FilterRequest r{};
  FilterStateBlock state{};
  std::vector<uint8_t> palette;
  SinkRequest(int32_t width, int32_t height, int32_t bits, std::vector<uint8_t> bgr = {}) : palette(std::move(bgr)) {
    r.size = sizeof r;
    r.width = width;
    r.height = height;
    r.bitsPerPixel = bits;
    // Three bytes make one entry, so Grey(256), 768 bytes, gives a count of 256. An empty palette
    // gives a null pointer with a count of 0.
    r.palette = palette.empty() ? nullptr : palette.data();
    r.paletteCount = int32_t(palette.size() / 3);
    r.state = &state;
  }
  // Frees what a sink left in the request even when an ASSERT ends the test early. A test that
  // closes the store's handle itself must set it to 0, or it would be closed twice here. The host
  // image is not released here; that stays with the test.
  ~SinkRequest() {
    ImgFree(r.resultImage);
    if (r.tempHandle) CloseHandle(r.tempHandle);
  }
  // The first call to a sink passes the request in the place of the pixel rows, with each number
  // 0; the later calls pass rows and find their request through the state.
  const uint8_t* Setup() const { return reinterpret_cast<const uint8_t*>(&r); }
};

// Gives `levels` entries of three equal bytes counting up from 0. Grey(256) is the full ramp,
// while Grey(255) stops at 254, one entry short of it.
std::vector<uint8_t> Grey(int levels) {
  std::vector<uint8_t> bgr;
  for (int i = 0; i < levels; ++i) bgr.insert(bgr.end(), 3, uint8_t(i));
  return bgr;
}

const std::vector<uint8_t> BLACK_WHITE = {0, 0, 0, 255, 255, 255};
const std::vector<uint8_t> WHITE_BLACK = {255, 255, 255, 0, 0, 0};

TEST(ImportImageType, EachDepthAndPalette) {
  struct Case {
    int32_t bits;
    std::vector<uint8_t> bgr;
    int32_t model;
    int32_t type;
  };
  // One bit counts as IMG_BITS1 with black and white in either order, and any other pair of
  // colours stays paletted. At 8 bits the full grey ramp becomes IMG_GRAY8, but one entry fewer
  // keeps the palette. At 24 bits the colour model decides. A depth of 16 succeeds with type 0, so
  // a caller has to look at the type as well as the result.
  const Case cases[] = {
      {1, BLACK_WHITE, 0, IMG_BITS1},
      {1, WHITE_BLACK, 0, IMG_BITS1},
      {1, {0, 0, 255, 255, 0, 0}, 0, IMG_PALETTED},
      {4, Grey(16), 0, IMG_PALETTED},
      {8, Grey(256), 0, IMG_GRAY8},
      {8, Grey(255), 0, IMG_PALETTED},
      {24, {}, IMG_LAB24, IMG_LAB24},
      {24, {}, 0, IMG_RGB24},
      {32, {}, 0, IMG_CMYK32},
      {16, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SinkRequest s(5, 4, c.bits, c.bgr);
    s.r.colorModel = c.model;
    // The type starts at -1 so that the 0 expected for 16 bits must have been written by the call.
    int32_t type = -1, w = 0, h = 0, xr = 0, yr = 0;
    PaletteRec* palette = nullptr;
    ASSERT_EQ(ImportImageType(&s.r, &type, &w, &h, &xr, &yr, &palette), 1) << c.bits;
    EXPECT_EQ(type, c.type) << c.bits;
    // A palette is handed out for the paletted type alone, and the caller then owns it.
    EXPECT_EQ(palette != nullptr, c.type == IMG_PALETTED) << c.bits;
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    PalFree(palette);
  }
}

// Reads one pixel as a rectangle of 1 by 1 through the raster's own reader, so the caller need not
// know how the image lays out its rows. A failed read marks the test as failed and gives 0.
uint8_t GreyAt(ImageHeader* image, int32_t x, int32_t y) {
  uint8_t row[8] = {};
  const ImgReadRequest read = {image, x, y, 1, 1, row};
  EXPECT_TRUE(ImgReadRect(&read));
  return row[0];
}

TEST_F(Sinks, TheImageSinkPutsRowsWhereTheModuleSays) {
  SinkRequest s(3, 4, 8, Grey(256));
  // The set-up call makes the result image; the row calls after it only fill it.
  ASSERT_EQ(ImportSinkImage(s.Setup(), 0, 0, 0, 0, 0, 0, &s.state), 1);
  ASSERT_NE(s.r.resultImage, nullptr);
  EXPECT_EQ(s.r.resultImage->type, IMG_GRAY8);
  // Two rows upward from row 0, then two bottom-up rows from row 3 down.
  const uint8_t up[8] = {1, 1, 1, 0, 2, 2, 2, 0};
  // The arguments after the data are first row, first column, row count, width, bytes from one row
  // to the next, and percent. A negative width makes the rows run downward: the 4s go to row 3 and
  // the 3s to row 2. Each row has 3 pixels and one byte of padding.
  const uint8_t down[8] = {4, 4, 4, 0, 3, 3, 3, 0};
  ASSERT_EQ(ImportSinkImage(up, 0, 0, 2, 3, 4, 50, &s.state), 1);
  ASSERT_EQ(ImportSinkImage(down, 3, 0, 2, -3, 4, 100, &s.state), 1);
  // Rows 0 to 3 must hold 1, 2, 3, 4; a bottom-up block stored the wrong way round would swap the
  // 3 and the 4.
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(GreyAt(s.r.resultImage, 1, y), y + 1) << y;

  // A cancel through the progress callback stops the rows.
  s.r.progress = [](int32_t, void*) -> int32_t { return 0; };
  EXPECT_EQ(ImportSinkImage(up, 0, 0, 1, 3, 4, 10, &s.state), 0);
  EXPECT_EQ(s.r.errorCode, FLT_ERR_CANCEL);
}

// The percentages the host sink reported.
std::vector<int32_t> g_percents;

TEST_F(Sinks, TheHostSinkFillsTheImageObjectPageByPage) {
  // Each page of a two-page file into the area's own object, rows upward then bottom-up.
  for (int32_t page : {1, 2}) {
    // The percentages are gathered in a global because the progress callback is a plain function
    // pointer, so its lambda can't capture. The list is emptied for each page.
    g_percents.clear();
    SinkRequest s(3, 4, 8, Grey(256));
    s.r.flags = FRQ_AREA | FRQ_ROWS_TO_HOST;
    s.r.page = page;
    s.r.pageCount = 2;
    s.r.progress = [](int32_t percent, void*) -> int32_t {
      g_percents.push_back(percent);
      return 1;
    };
    // With FRQ_AREA set and no object given, the set-up call makes the object itself and leaves it
    // in hostImage.
    ASSERT_EQ(ImportSinkHost(s.Setup(), 0, 0, 0, 0, 0, 0, &s.state), 1);
    auto* object = s.r.hostImage;
    ASSERT_NE(object, nullptr);
    const uint8_t up[8] = {1, 1, 1, 0, 2, 2, 2, 0};
    const uint8_t down[8] = {4, 4, 4, 0, 3, 3, 3, 0};
    ASSERT_EQ(ImportSinkHost(up, 0, 0, 2, 3, 4, 0, &s.state), 1);
    ASSERT_EQ(ImportSinkHost(down, 3, 0, 2, -3, 4, 100, &s.state), 1);
    ImageHeader* image = ImageRefBestHandle(object)->image;
    for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(GreyAt(image, 2, y), y + 1) << y;
    // The sink scales a page's percentage to the whole file. The calls report 0 and 100: page 1 of
    // 2 gives 0 / 2 = 0 and 100 / 2 = 50, page 2 gives (100 + 0) / 2 = 50 and (100 + 100) / 2 =
    // 100.
    EXPECT_EQ(g_percents, (page == 1 ? std::vector<int32_t>{0, 50} : std::vector<int32_t>{50, 100}));
    ImageRefRelease(object);
  }
  // Rows of another depth are converted to the object's; rows outside it are refused.
  SinkRequest s(2, 1, 24);
  s.r.flags = FRQ_ROWS_TO_HOST;
  // Here the object exists before the set-up call, and its type differs from the request's 24
  // bits, so the sink has to convert each row.
  ImageRef* grey = ImageRefCreate(IMG_GRAY8, nullptr, 2, 1, 0, 0, IMG_HANDLE_AUTO);
  s.r.hostImage = grey;
  ASSERT_EQ(ImportSinkHost(s.Setup(), 0, 0, 0, 0, 0, 0, &s.state), 1);
  // Two white pixels take 6 bytes, and 2 bytes of padding bring the row to 8.
  const uint8_t white[8] = {255, 255, 255, 255, 255, 255, 0, 0};
  ASSERT_EQ(ImportSinkHost(white, 0, 0, 1, 2, 8, 100, &s.state), 1);
  EXPECT_EQ(GreyAt(ImageRefBestHandle(grey)->image, 1, 0), 255);
  // The object is 2 wide and 1 high: row 1 is below it, columns 1 and 2 run past its right edge,
  // and a bottom-up row at -1 is above it.
  for (const auto& [y, x, width] : {std::tuple{1, 0, 2}, std::tuple{0, 1, 2}, std::tuple{-1, 0, -2}}) {
    // The error code is cleared first, so that each case proves its own error and not the one left
    // by the case before.
    s.r.errorCode = 0;
    EXPECT_EQ(ImportSinkHost(white, y, x, 1, width, 8, 100, &s.state), 0) << y << " " << x;
    EXPECT_EQ(s.r.errorCode, FLT_ERR_WRITE) << y << " " << x;
  }
  ImageRefRelease(grey);
  // Without an object there is nothing to fill.
  SinkRequest none(2, 1, 8, Grey(256));
  none.r.flags = FRQ_ROWS_TO_HOST;
  // The refusal comes from the set-up call already, before rows are sent: this request has neither
  // FRQ_AREA nor an object.
  EXPECT_EQ(ImportSinkHost(none.Setup(), 0, 0, 0, 0, 0, 0, &none.state), 0);
}

TEST_F(Sinks, WhiteFirstOneBitRowsAreInvertedOnACopy) {
  // Two rows of 8 one-bit pixels, each padded to 4 bytes. Inverted, 0xf0 becomes 0x0f and 0x0f
  // becomes 0xf0, so a row left alone or a pair swapped and inverted shows at once.
  const uint8_t module[8] = {0xf0, 0, 0, 0, 0x0f, 0, 0, 0};
  uint8_t rows[8];
  std::memcpy(rows, module, sizeof rows);
  // The image sink.
  SinkRequest s(8, 2, 1, WHITE_BLACK);
  ASSERT_EQ(ImportSinkImage(s.Setup(), 0, 0, 0, 0, 0, 0, &s.state), 1);
  EXPECT_EQ(s.r.resultImage->type, IMG_BITS1);
  ASSERT_EQ(ImportSinkImage(rows, 0, 0, 2, 8, 4, 100, &s.state), 1);
  // The same buffer goes to the second sink below; had the first one inverted it in place, the
  // store would end up with the bits turned back.
  EXPECT_EQ(std::memcmp(rows, module, sizeof rows), 0);
  EXPECT_EQ(*ImgPixelAddress(s.r.resultImage, 0, 0), 0x0f);
  EXPECT_EQ(*ImgPixelAddress(s.r.resultImage, 0, 1), 0xf0);
  // The store: read back plain one-bit and black first.
  SinkRequest t(8, 2, 1, WHITE_BLACK);
  t.r.flags = FRQ_AREA;
  const std::string path = IoScratchFolder() + "white.store";
  t.r.tempHandle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  ASSERT_NE(t.r.tempHandle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(ImportSinkTempFile(t.Setup(), 0, 0, 0, 0, 0, 0, &t.state), 1);
  ASSERT_EQ(ImportSinkTempFile(rows, 0, 0, 2, 8, 4, 100, &t.state), 1);
  EXPECT_EQ(std::memcmp(rows, module, sizeof rows), 0);
  // The store is closed before it is opened again by its path, and the handle is set to 0 so that
  // the request's destructor leaves it alone.
  CloseHandle(t.r.tempHandle);
  t.r.tempHandle = 0;
  HANDLE file = 0;
  void* view = nullptr;
  ImageHeader* image = nullptr;
  ASSERT_EQ(TempImageRead(path.c_str(), 0, &file, &view, &image), 1);
  EXPECT_EQ(image->type, IMG_BITS1);
  EXPECT_EQ(*ImgPixelAddress(image, 0, 0), 0x0f);
  EXPECT_EQ(*ImgPixelAddress(image, 0, 1), 0xf0);
  TempImageFree(&image, &file, &view);
}

TEST_F(Sinks, TheStoreSinkWritesRowsInsideTheStoreOnly) {
  SinkRequest s(3, 4, 8, Grey(256));
  s.r.flags = FRQ_AREA;
  const std::string path = IoScratchFolder() + "rows.store";
  s.r.tempHandle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  ASSERT_NE(s.r.tempHandle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(ImportSinkTempFile(s.Setup(), 0, 0, 0, 0, 0, 0, &s.state), 1);
  // Contiguous rows at once, then bottom-up rows of a wider block.
  const uint8_t up[8] = {1, 1, 1, 0, 2, 2, 2, 0};
  // The block is 6 bytes from row to row but only 3 pixels wide; the 9s lie outside the width and
  // must not reach the store.
  const uint8_t down[12] = {4, 4, 4, 9, 9, 9, 3, 3, 3, 9, 9, 9};
  ASSERT_EQ(ImportSinkTempFile(up, 0, 0, 2, 3, 4, 50, &s.state), 1);
  ASSERT_EQ(ImportSinkTempFile(down, 3, 0, 2, -3, 6, 100, &s.state), 1);
  // Rows or columns past the store are refused.
  struct Bad {
    int32_t y, x, count, width;
  };
  // The store is 3 wide and 4 high. In order: row 4 is past the end; rows 3 and 4 end past it; two
  // bottom-up rows from 0 reach row -1; columns 2 to 4 pass the right edge; row -1; and column -4.
  for (const Bad& b : {Bad{4, 0, 1, 3}, Bad{3, 0, 2, 3}, Bad{0, 0, 2, -3}, Bad{0, 2, 1, 3}, Bad{-1, 0, 1, 3},
                       Bad{0, -4, 1, 3}}) {
    s.r.errorCode = 0;
    EXPECT_EQ(ImportSinkTempFile(up, b.y, b.x, b.count, b.width, 4, 0, &s.state), 0) << b.y << "," << b.x;
    EXPECT_EQ(s.r.errorCode, FLT_ERR_WRITE);
  }
  CloseHandle(s.r.tempHandle);
  s.r.tempHandle = 0;
  HANDLE file = 0;
  void* view = nullptr;
  ImageHeader* image = nullptr;
  ASSERT_EQ(TempImageRead(path.c_str(), 0, &file, &view, &image), 1);
  EXPECT_EQ(image->type, IMG_GRAY8);
  // This also shows that a refused call wrote nothing: had the block at row 3 been written up to
  // the edge, row 3 would hold 1 and not 4. Column 2 is the last one, next to the padding.
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(ImgPixelAddress(image, 2, y)[0], y + 1) << y;
  TempImageFree(&image, &file, &view);
}

// The write calls the process has made so far.
long WriteCalls() {
  // Linux counts the write system calls of the whole process here, so another thread's writes
  // would be counted too.
  std::ifstream io("/proc/self/io");
  // The number follows the six characters of "syscw:"; stol skips the blank before it.
  for (std::string line; std::getline(io, line);)
    if (line.rfind("syscw:", 0) == 0) return std::stol(line.substr(6));
  // Without the file or the line there is no count; the test checks for a negative number before
  // it compares.
  return -1;
}

TEST_F(Sinks, RowsThatFollowEachOtherInTheStoreGoInOneWrite) {
  SinkRequest s(4, 3, 8, Grey(256));
  s.r.flags = FRQ_AREA;
  const std::string path = IoScratchFolder() + "whole.store";
  s.r.tempHandle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  ASSERT_NE(s.r.tempHandle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(ImportSinkTempFile(s.Setup(), 0, 0, 0, 0, 0, 0, &s.state), 1);
  const uint8_t rows[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  // Nothing else may write between the two counts, so log output added here would break the test.
  const long before = WriteCalls();
  ASSERT_GE(before, 0);
  ASSERT_EQ(ImportSinkTempFile(rows, 0, 0, 3, 4, 4, 100, &s.state), 1);
  // A row of 4 grey pixels fills its 4 bytes, so the three rows lie end to end in the buffer as in
  // the store and can go out as one block of 12 bytes. One write per row would give 3.
  EXPECT_EQ(WriteCalls() - before, 1);
}

TEST(RequestPalette, FromEachKindOfImage) {
  struct Case {
    ImageHeader* image;
    int count;
    std::vector<uint8_t> first;  // the first two entries, blue, green, red
  };
  PaletteRec* colours = PalCreate(PAL_COLORS, 3);
  // Entries are set as red, green, blue, while the request's palette holds blue, green, red: 10,
  // 20, 30 is expected back as 30, 20, 10. The third entry is not set and not compared.
  PalSetEntry(colours, 0, 10, 20, 30);
  PalSetEntry(colours, 1, 40, 50, 60);
  ImageHeader* paletted = ImgCreatePaletted(colours, 2, 2, 8, 1, 0, 0, 2, nullptr, nullptr);
  const Case cases[] = {
      {ImgCreate(IMG_BITS1, 2, 2, 0, 0, 2, nullptr, nullptr), 2, {0, 0, 0, 255, 255, 255}},
      {ImgCreate(IMG_GRAY8, 2, 2, 0, 0, 2, nullptr, nullptr), 256, {0, 0, 0, 1, 1, 1}},
      {paletted, 3, {30, 20, 10, 60, 50, 40}},
      {ImgCreate(IMG_RGB24, 2, 2, 0, 0, 2, nullptr, nullptr), 0, {}},
  };
  for (const Case& c : cases) {
    FilterRequest r{};
    ASSERT_EQ(RequestPaletteFromImage(&r, c.image), 1);
    EXPECT_EQ(r.paletteCount, c.count) << c.image->type;
    // An RGB image gives no entries, and then the palette must not be read.
    if (c.count) {
      EXPECT_EQ(std::vector<uint8_t>(r.palette, r.palette + 6), c.first) << c.image->type;
    }
    // The request's palette is a block of its own that the caller frees, apart from the image and
    // its palette.
    MemFree(r.palette);
    ImgFree(c.image);
  }
  PalFree(colours);
}

}  // namespace
