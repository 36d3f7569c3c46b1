/*
 * The tests drive the pattern library through a real file in a scratch data folder. Records are
 * built as plain byte strings, handed to the library in memory blocks and read back as strings, so
 * equality covers the head, the bits and the padding. The fixture sets the data folder first, then
 * the fill folders, then opens the library, and closes it after each test. Some tests go round the
 * library and write or compare the file's bytes directly. The last one feeds images in and
 * inspects the records that come out.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "color/color_rec.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/tools/tools_env.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/pattern_library.h"

namespace {

// A stored pattern record of the size with bits from the seed.
std::string Record(int32_t width, int32_t height, int seed) {
  // The string starts zeroed, so head fields not set below stay 0. A 17 x 5 record has rows of 4
  // bytes, hence 20 bytes of bits after the head.
  std::string r(PATTERN_HEAD_BYTES + PatternRowBytes(width) * height, '\0');
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  LePutU32(p, 40);
  LePutU32(p + 4, uint32_t(width));
  LePutU32(p + 8, uint32_t(height));
  LePutU16(p + 12, 1);
  LePutU16(p + 14, 1);
  // Only the second colour, at byte 44, is written. The first, at byte 40, stays black from the
  // zero fill, so a 1 bit is white.
  std::memset(p + 44, 255, 4);
  // The step of 37 makes neighbouring bytes differ and the seed moves the whole run, so swapped
  // rows or mixed-up records show. Padding bits are filled too and must also survive storage.
  for (size_t i = PATTERN_HEAD_BYTES; i < r.size(); ++i) p[i] = uint8_t(i * 37 + seed * 11);
  return r;
}

MemBlock* Block(const std::string& record) {
  MemBlock* block = MemBlockAlloc(record.size());
  std::memcpy(MemBlockLock(block), record.data(), record.size());
  MemBlockUnlock(block);
  return block;
}

// An empty string stands for a null block. A record that was read has at least its head, so the
// two cannot be confused.
std::string Read(int index) {
  MemBlock* block = PatternLibraryRead(index);
  if (block == nullptr) return "";
  std::string out(static_cast<const char*>(MemBlockLock(block)), MemBlockSize(block));
  MemBlockUnlock(block);
  MemBlockFree(block);
  return out;
}

// The block is freed whether or not the library took the record; adding does not pass ownership.
int Add(const std::string& record) {
  MemBlock* block = Block(record);
  const int index = PatternLibraryAdd(block);
  MemBlockFree(block);
  return index;
}

class PatternLibrary : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    setenv("XDG_DATA_HOME", (ToolsScratchFolder() + "data").c_str(), 1);
    ASSERT_EQ(FillFoldersInit(), 1);
    ASSERT_EQ(PatternLibraryOpen(), 1);
  }
  void TearDown() override {
    PatternLibraryClose();
    ToolsTest::TearDown();
  }
};

TEST_F(PatternLibrary, RowsArePaddedToSixteenBits) {
  // 17 bits round up to 32, which is 4 bytes; a single bit still takes 16.
  EXPECT_EQ(PatternRowBytes(17), 4u);
  EXPECT_EQ(PatternRowBytes(16), 2u);
  EXPECT_EQ(PatternRowBytes(1), 2u);
}

TEST_F(PatternLibrary, PatternsReadBackBitForBitAndDeletingRenumbers) {
  EXPECT_EQ(PatternLibraryCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(PatternLibraryPath()));
  const std::string a = Record(16, 16, 1), b = Record(17, 5, 2), c = Record(64, 64, 3);
  EXPECT_EQ(Add(a), 0);
  EXPECT_TRUE(std::filesystem::exists(PatternLibraryPath()));
  EXPECT_EQ(Add(b), 1);
  EXPECT_EQ(Add(c), 2);
  // Opening again makes the count and the reads below come from the file instead of what the adds
  // left in memory.
  PatternLibraryOpen();
  ASSERT_EQ(PatternLibraryCount(), 3);
  EXPECT_EQ(Read(0), a);
  EXPECT_EQ(Read(1), b);
  EXPECT_EQ(Read(2), c);
  EXPECT_EQ(Read(3), "");
  EXPECT_EQ(PatternLibraryDelete(0), 1);
  EXPECT_EQ(PatternLibraryCount(), 2);
  EXPECT_EQ(Read(0), b);
  EXPECT_EQ(Read(1), c);
  // Index 2 was valid before the first deletion; with two patterns left it is past the end.
  EXPECT_EQ(PatternLibraryDelete(2), -1);
}

TEST_F(PatternLibrary, AFullLibraryTakesNoMore) {
  const std::string one = Record(1, 1, 0);
  for (int i = 0; i < PATTERN_LIBRARY_MAX; ++i) ASSERT_EQ(Add(one), i);
  EXPECT_EQ(Add(one), -1);
  EXPECT_EQ(PatternLibraryCount(), PATTERN_LIBRARY_MAX);
}

TEST_F(PatternLibrary, DamagedRecordsAreRefused) {
  struct Case {
    const char* what;
    int at;  // byte of the record changed
    uint32_t value;
  };
  // Each case spoils one field of an otherwise valid 8 x 8 record. The last has at = -1 and spoils
  // the table's offset instead.
  const Case cases[] = {{"header 12", 0, 12}, {"width 0", 4, 0}, {"width 300", 4, 300},
                        {"height 0", 8, 0},   {"two planes", 12, 2}, {"offset past the end", -1, 0}};
  for (const Case& c : cases) {
    std::string file(PATTERN_TABLE_BYTES, '\0');
    std::string record = Record(8, 8, 0);
    auto* p = reinterpret_cast<uint8_t*>(file.data());
    // The table opens with a 16-bit count, followed by 32-bit offsets from the start of the file.
    // The record follows the table directly, so its right offset is the table's size.
    LePutU16(p, 1);
    LePutU32(p + 2, c.at < 0 ? 100000 : uint32_t(PATTERN_TABLE_BYTES));
    // The plane count is 16 bits wide. A 32-bit write here would also clear the bit depth at byte
    // 14 and test two faults at once.
    if (c.at == 12)
      LePutU16(reinterpret_cast<uint8_t*>(record.data()) + c.at, c.value);
    else if (c.at >= 0)
      LePutU32(reinterpret_cast<uint8_t*>(record.data()) + c.at, c.value);
    std::filesystem::create_directories(FillFolder());
    WriteFileBytes(PatternLibraryPath(), file + record);
    PatternLibraryOpen();
    // Opening counts the entry from the table; the damage only shows when the record is read.
    EXPECT_EQ(PatternLibraryCount(), 1) << c.what;
    EXPECT_EQ(Read(0), "") << c.what;
    // The rewrite stops at it rather than dropping it.
    EXPECT_EQ(Add(Record(8, 8, 1)), -1) << c.what;
    EXPECT_EQ(ReadFileBytes(PatternLibraryPath()), file + record) << c.what;
  }
}

TEST_F(PatternLibrary, AWriteCutShortLeavesTheOldFile) {
  ASSERT_EQ(Add(Record(32, 32, 1)), 0);
  const std::string before = ReadFileBytes(PatternLibraryPath());
  // The bits of one 32 x 32 record alone take 32 x 4 = 128 bytes, so neither the add nor the
  // delete can finish its write.
  FileSetWriteLimit(100);
  EXPECT_EQ(Add(Record(32, 32, 2)), -1);
  EXPECT_EQ(PatternLibraryDelete(0), -1);
  // The checks above are EXPECTs, so this line is reached and the limit lifted even when one of
  // them fails.
  FileSetWriteLimit(-1);
  EXPECT_EQ(ReadFileBytes(PatternLibraryPath()), before);
  EXPECT_EQ(PatternLibraryCount(), 1);
}

}  // namespace

namespace {

// An RGB image whose top `blackRows` rows are black and the rest white (row 0 is the bottom).
ImageHeader* TopBlack(int32_t width, int32_t height, int32_t blackRows) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ImageHeader* image = ImgCreate(IMG_RGB24, width, height, 0, 0, 2, &white, nullptr);
  std::vector<uint8_t> black(size_t(width) * 3, 0);
  // Row 0 is the bottom, so the top rows are the highest y: height 40 with 20 black rows writes y
  // 20 to 39.
  for (int y = height - blackRows; y < height; ++y)
    ImgWriteRect(image, 0, y, width, 1, width * 3, black.data(), 0);
  return image;
}

}  // namespace

TEST_F(PatternLibrary, ImagesBecomePatternsOfSidesRoundedTo32) {
  // Sides round up to a multiple of 32 and stop at 256: 100 gives 128, 40 gives 64, 300 gives 256
  // and 1 gives 32.
  struct Case {
    int32_t width, height, wantWidth, wantHeight;
  } cases[] = {{100, 40, 128, 64}, {300, 300, 256, 256}, {1, 1, 32, 32}};
  int index = 0;
  for (const Case& c : cases) {
    ImageHeader* image = TopBlack(c.width, c.height, c.height / 2);
    MemBlock* pattern = nullptr;
    // The pattern is both added to the library, at the next index, and handed back in a block that
    // the caller frees.
    ASSERT_EQ(PatternFromImage(image, &pattern), index++);
    ImgFree(image);
    ASSERT_NE(pattern, nullptr);
    const auto* record = static_cast<const uint8_t*>(MemBlockLock(pattern));
    EXPECT_EQ(int32_t(LeGetU32(record + 4)), c.wantWidth);
    EXPECT_EQ(int32_t(LeGetU32(record + 8)), c.wantHeight);
    const size_t row = PatternRowBytes(c.wantWidth);
    // The 1 x 1 image has 1 / 2 = 0 black rows, so it has no black top to look for.
    if (c.height > 1) {
      // The image's top row is stored first: black bits, and the last row white ones.
      EXPECT_EQ(std::string(record + 48, record + 48 + row), std::string(row, '\0'));
      const uint8_t* last = record + 48 + row * (c.wantHeight - 1);
      EXPECT_EQ(std::string(last, last + row), std::string(row, '\xff'));
    }
    MemBlockUnlock(pattern);
    MemBlockFree(pattern);
  }
  EXPECT_EQ(PatternLibraryCount(), 3);
  EXPECT_EQ(PatternFromImage(nullptr, nullptr), -1);
}
