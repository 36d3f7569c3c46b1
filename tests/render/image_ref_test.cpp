/*
 * Checks image references, which hold one picture at several sizes, and the run coding of one-bit
 * rows. The reference tests build an object, give it nodes, a mask, a name, a link or an EPS
 * block, and read the result back through the accessors. Lifetimes are followed through the counts
 * that releases return and through whether a temp block still answers to its name. The coding
 * tests compare runs with hand-counted ones, then pack and unpack a random image and compare its
 * rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>
#include <string>

#include "foundation/temp_storage.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "render/image_ref.h"
#include "render/one_bit.h"

namespace {

TEST(ImageRef, TheNarrowestNodeAtLeastAsWideAsWantedIsChosen) {
  ImageRef* ref = ImageRefCreateAuto(IMG_RGB24, nullptr, 100, 10, 0, 0);
  ASSERT_NE(ref, nullptr);
  // With the 100 from creation the widths stand in the order 100, 300, 200, so a search that
  // stopped at the first node wide enough would give 300 for a wanted 150.
  for (int32_t width : {300, 200})
    ASSERT_EQ(ImageRefAppendNode(ref, ImgHandleCreate(IMG_RGB24, nullptr, width, 10, 0, 0, 0),
                                 nullptr),
              1);
  struct Case {
    int32_t wanted, chosen;
  };
  // Wanting 400 exceeds every node and falls back to the widest, 300; wanting 200 shows that an
  // equal width counts as wide enough.
  for (const Case& c : {Case{150, 200}, Case{400, 300}, Case{50, 100}, Case{200, 200}}) {
    ImgHandle* handle = ImageRefNodeForSize(ref, c.wanted, 0, nullptr);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->image->width, c.chosen) << c.wanted;
  }
  EXPECT_EQ(ImageRefBestHandle(ref)->image->width, 300);
  EXPECT_EQ(ImageRefPreview(ref)->image->width, 200);

  // A copy has every node and a count of its own; shared references count down.
  ImageRef* copy = ImageRefDuplicate(ref);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ImageRefBestHandle(copy)->image->width, 300);
  // The release returns the references left: the added one goes, 1 remains, and the next release
  // brings it to 0.
  EXPECT_EQ(ImageRefRelease(ImageRefAddRef(ref)), 1);
  EXPECT_EQ(ImageRefRelease(ref), 0);
  EXPECT_EQ(ImageRefRelease(copy), 0);
  EXPECT_EQ(ImageRefRelease(nullptr), 0);
}

TEST(ImageRef, AMaskIsMadeAtTheSizeOfTheWidestImage) {
  ImageRef* ref = ImageRefCreateAuto(IMG_RGB24, nullptr, 20, 10, 0, 0);
  ImageRef* mask = ImageRefCreateAuto(IMG_GRAY8, nullptr, 10, 5, 0, 0);
  ASSERT_NE(ref, nullptr);
  ASSERT_NE(mask, nullptr);
  ImgPixelAddress(ImageRefBestHandle(mask)->image, 0, 0)[0] = 255;
  ASSERT_EQ(ImageRefSetMask(ref, mask), 1);
  ImgHandle* made = nullptr;
  // The mask was given as an 8-bit gray image of 10 x 5, but comes back as IMG_MASK8 at the 20 x
  // 10 of the picture.
  ImageRefLargestHandle(ref, &made);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->image->type, IMG_MASK8);
  EXPECT_EQ(made->image->width, 20);
  EXPECT_EQ(made->image->height, 10);
  ASSERT_EQ(ImageRefSetMask(ref, nullptr), 1);
  // The out pointer still holds the earlier mask here, so the call has to write null itself once
  // the mask is gone.
  ImageRefLargestHandle(ref, &made);
  EXPECT_EQ(made, nullptr);
  ImageRefRelease(mask);
  ImageRefRelease(ref);
}

TEST(ImageRef, NamesLinksAndOpacity) {
  EXPECT_EQ(ImageRefGetOpacity(nullptr), 255);
  ImageRef* ref = ImageRefCreateAuto(IMG_GRAY8, nullptr, 4, 4, 0, 0);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ImageRefGetOpacity(ref), 255);
  // The setter returns the opacity it replaces, hence 255 and not 40.
  EXPECT_EQ(ImageRefSetOpacity(ref, 40), 255);
  EXPECT_EQ(ImageRefGetOpacity(ref), 40);

  const std::string longName(300, 'n');
  ASSERT_EQ(ImageRefSetFileName(ref, longName.c_str(), 300), 1);
  char buffer[300];
  ASSERT_EQ(ImageRefGetFileName(ref, buffer, sizeof buffer), 1);
  // Of the 300 characters 259 are kept, which with the terminator fits the buffer.
  EXPECT_EQ(std::string(buffer), longName.substr(0, 259));
  EXPECT_EQ(ImageRefIsNamedUnlinked(ref), 1);

  ASSERT_EQ(ImageRefSetLink(ref, 1, "linked.tif", 10), 1);
  EXPECT_EQ(ImageRefIsNamedUnlinked(ref), 0);
  EXPECT_TRUE(ImageRefIsLinked(ref));
  int32_t value = 0;
  ASSERT_EQ(ImageRefGetLink(ref, &value, buffer, sizeof buffer), 1);
  EXPECT_EQ(value, 1);
  EXPECT_STREQ(buffer, "linked.tif");
  ASSERT_EQ(ImageRefSetLink(ref, 0, nullptr, 0), 1);
  EXPECT_EQ(ImageRefGetLink(ref, &value, buffer, sizeof buffer), 0);
  EXPECT_EQ(ImageRefIsNamedUnlinked(ref), 0) << "the name went with the link";
  ImageRefRelease(ref);
}

// An attached EPS body lives as long as the last object or copy that carries it.
TEST(ImageRef, TheEpsBodyLivesWithItsObjects) {
  ASSERT_TRUE(TempStorageStartup());
  char name[64];
  // A block counts as alive while its name can still be looked up.
  auto alive = [&](uint32_t block) { return TempBlockGetName(block, name, sizeof name) > 0; };
  const uint32_t eps = TempBlockFromFileName("/pictures/body.eps");
  ImageRef* ref = ImageRefCreateAuto(IMG_GRAY8, nullptr, 4, 4, 0, 0);
  ASSERT_EQ(ImageRefSetEps(ref, eps, "body.eps", 8), 1);
  // Gives up the test's own hold on the block; from here the reference alone keeps it alive, and
  // later the copy.
  TempBlockFree(eps);
  ImageRef* copy = ImageRefDuplicate(ref);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ImageRefGetEps(copy), eps);
  EXPECT_STREQ(copy->fileName, "body.eps");
  ImageRefRelease(ref);
  EXPECT_TRUE(alive(eps));
  ImageRefRelease(copy);
  EXPECT_FALSE(alive(eps));
  // Detached, the body goes at once.
  const uint32_t other = TempBlockFromFileName("/pictures/other.eps");
  ref = ImageRefCreateAuto(IMG_GRAY8, nullptr, 4, 4, 0, 0);
  ASSERT_EQ(ImageRefSetEps(ref, other, nullptr, 0), 1);
  TempBlockFree(other);
  ASSERT_EQ(ImageRefSetEps(ref, 0, nullptr, 0), 1);
  EXPECT_FALSE(alive(other));
  EXPECT_EQ(ImageRefGetEps(ref), 0u);
  ImageRefRelease(ref);
  TempStorageShutdown();
}

TEST(OneBit, RowsCodeAsRunsOfClearAndSetPixels) {
  struct Case {
    std::vector<int32_t> set;
    // Run lengths alternate, clear pixels first, and add up to the row's 10 pixels: 2 clear, 3
    // set, 5 clear. A row that starts with a set pixel opens with a clear run of 0.
    std::vector<uint16_t> runs;
  };
  const Case cases[] = {
      {{2, 3, 4}, {2, 3, 5}},  // a record of 10 bytes
      {{8, 9}, {8, 2}},        // 8 bytes
      {{0}, {0, 1, 9}},
  };
  for (const auto& c : cases) {
    uint8_t row[4] = {};
    // The leftmost pixel is the top bit: x = 9 sets 0x40 in byte 1.
    for (int32_t x : c.set) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    std::vector<uint16_t> runs(size_t(ImgOneBitMaxRuns(10)));
    runs.resize(size_t(ImgOneBitRowRuns(row, 10, runs.data())));
    EXPECT_EQ(runs, c.runs);
  }
  // A run longer than a record holds goes on after a run of the other kind of length 0.
  std::vector<uint8_t> clear(70000 / 8 + 1);
  std::vector<uint16_t> runs(size_t(ImgOneBitMaxRuns(70000)));
  runs.resize(size_t(ImgOneBitRowRuns(clear.data(), 70000, runs.data())));
  // 65528 clear, 0 set and 4472 clear make 70000, a length that 16 bits cannot hold in one run.
  EXPECT_EQ(runs, (std::vector<uint16_t>{65528, 0, 70000 - 65528}));
}

TEST(OneBit, PackThenUnpackRestoresTheRows) {
  std::mt19937 random(95);
  ImageHeader* image = ImgCreate(IMG_BITS1, 300, 40, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  // Long runs, so that the runs take less room than the rows.
  for (int32_t y = 0; y < 40; ++y) {
    uint8_t* row = ImgPixelAddress(image, 0, y);
    bool set = random() & 1;
    for (int32_t x = 0; x < 300; ++x) {
      // A change at one pixel in 40 on average gives runs of about 40 pixels.
      if (random() % 40 == 0) set = !set;
      if (set) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
  }
  ImageHeader* packed = ImgOneBitPack(image);
  ASSERT_NE(packed, nullptr);
  ASSERT_EQ(packed->packing, IMG_PACK_RUNS);
  ImageHeader* plain = ImgOneBitUnpack(packed);
  ASSERT_NE(plain, nullptr);
  // 300 pixels take 37.5 bytes, so 38 are compared.
  for (int32_t y = 0; y < 40; ++y)
    EXPECT_EQ(std::memcmp(ImgPixelAddress(plain, 0, y), ImgPixelAddress(image, 0, y), 38), 0)
        << "row " << y;

  // A record whose runs pass the row's end is refused.
  LePutU16(ImgPixelAddress(packed, 0, 0) + 4, 400);
  // The run just overwritten claims 400 pixels in a row of 300.
  EXPECT_EQ(ImgOneBitUnpack(packed), nullptr);
  ImgFree(plain);
  ImgFree(packed);
  ImgFree(image);
}

}  // namespace
