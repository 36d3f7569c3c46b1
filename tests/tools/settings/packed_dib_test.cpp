// Packed bitmaps: the header's fields and the block's size of header, colours and rows.
#include "tools/settings/packed_dib.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"

namespace {

// Checks the computed block size against the block really created, including sizes that must be
// refused. Rows are padded to 4 bytes: 33 pixels of 1 bit take 8 bytes, two rows 16, and with the
// 40-byte header and two 4-byte colours the total is 64.
TEST(PackedDib, HeaderColoursAndRows) {
  struct Case {
    int32_t width, height;
    int bits;
    size_t image, total;  // 0: refused
  } cases[] = {
      {33, 2, 1, 16, 64},      {3, 3, 24, 36, 76},         {1, 1, 8, 4, 40 + 1024 + 4},
      {2, 5, 32, 40, 80},      {0, 4, 24, 0, 0},           {4, 65536, 24, 0, 0},
      {4, 4, 2, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DibPackedBytes(c.width, c.height, c.bits), c.total) << c.width << "x" << c.height;
    void* dib = DibCreate(c.width, c.height, c.bits);
    EXPECT_EQ(dib != nullptr, c.total != 0);
    if (dib) {
      const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
      EXPECT_EQ(h->biSize, 40u);
      EXPECT_EQ(h->biWidth, c.width);
      EXPECT_EQ(h->biHeight, c.height);
      EXPECT_EQ(h->biPlanes, 1);
      EXPECT_EQ(h->biBitCount, c.bits);
      EXPECT_EQ(h->biSizeImage, c.image);
      EXPECT_GE(MemSize(dib), c.total);
    }
    // Runs for refused sizes too, so freeing must accept a null block.
    DibFree(&dib);
    EXPECT_EQ(dib, nullptr);
  }
  DibFree(nullptr);
}

}  // namespace
