/*
 * Exercises the file that holds a brush library's nib images, through its class and byte by byte.
 * The layout the tests rely on is a 4-byte table offset T, then the images as width, height and
 * rows padded to 4 bytes, then at T the slot count and a 4-byte offset per slot, 0 for a free one.
 * Images go in through AddImage and come back through ReadImage, with ExpectImage comparing them,
 * while U32 reads raw fields and OneImageFile builds damaged ones. Several objects may have one
 * path open, so what one writes must show in another.
 */
#include "tools/brushes/brush_library_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "tests/tools/brushes/nib_pixels.h"
#include "tests/tools/tools_env.h"

namespace {

// The path is built when the test object is constructed, before SetUp runs. No file stands there
// until a test adds an image or writes one.
class LibraryFileTest : public ToolsTest {
 protected:
  std::string path = ToolsScratchFolder() + "brushes.lbi";
};

// A w x h image whose pixels tell the image and their place apart.
ImagePtr Pattern(int w, int h, int seed) {
  Pixels p(size_t(w) * h);
  // Seed 1 gives 32, 39, 46 and so on, seed 2 starts at 63. The step 7 shares no factor with 256,
  // so within an image of up to 256 pixels no value repeats and a shifted read shows.
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(seed * 31 + i * 7 + 1);
  return ImagePtr(MaskOf(w, h, p));
}

uint32_t U32(const std::string& bytes, size_t at) {
  // Reads little-endian whatever the host; the caller makes sure that at + 4 lies within the
  // bytes.
  return LeGetU32(reinterpret_cast<const uint8_t*>(bytes.data() + at));
}

void ExpectImage(CBrushLibraryFile& file, int slot, const ImageHeader* want) {
  ImagePtr got(file.ReadImage(slot));
  // A failed ASSERT here leaves this helper but not the calling test, which goes on to its next
  // line.
  ASSERT_NE(got, nullptr) << slot;
  EXPECT_EQ(got->width, want->width);
  EXPECT_EQ(got->height, want->height);
  EXPECT_EQ(PixelsOf(got.get()), PixelsOf(want)) << slot;
}

TEST_F(LibraryFileTest, TheFirstImageFollowsTheTableOffset) {
  CBrushLibraryFile file;
  ASSERT_EQ(file.Open(path.c_str(), 1), 1);  // no file yet: no slots
  EXPECT_EQ(file.m_count, 0);
  ImagePtr image = Pattern(5, 3, 1);
  ASSERT_EQ(file.AddImage(image.get()), 0);
  const std::string bytes = ReadFileBytes(path);
  // T is 36: the offset field, the 8-byte image header and 24 bytes of rows. The table adds a
  // count and one offset, which makes 44 bytes in all.
  const uint32_t T = 4 + 8 + 3 * 8;  // rows of 5 pixels take 8 bytes
  ASSERT_EQ(bytes.size(), T + 8);
  EXPECT_EQ(U32(bytes, 0), T);
  EXPECT_EQ(U32(bytes, 4), 5u);
  EXPECT_EQ(U32(bytes, 8), 3u);
  EXPECT_EQ(U32(bytes, T), 1u);
  EXPECT_EQ(U32(bytes, T + 4), 4u);
  ExpectImage(file, 0, image.get());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LibraryFileTest, DeletingTheOnlyImageDeletesTheFile) {
  CBrushLibraryFile file;
  file.Open(path.c_str(), 0);
  ImagePtr image = Pattern(4, 4, 2);
  ASSERT_EQ(file.AddImage(image.get()), 0);
  ASSERT_EQ(file.DeleteImage(0), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(file.m_count, 0);
  ASSERT_EQ(file.AddImage(image.get()), 0);
  // The inner read fetches T, the outer one the first slot's offset: 4 again, so the new file
  // starts afresh right behind the table offset.
  EXPECT_EQ(U32(ReadFileBytes(path), U32(ReadFileBytes(path), 0) + 4), 4u);
  EXPECT_EQ(file.DeleteImage(-1), 1);
  EXPECT_EQ(file.DeleteImage(5), 0);
}

TEST_F(LibraryFileTest, DeletingAMiddleImageClosesTheGap) {
  CBrushLibraryFile file;
  file.Open(path.c_str(), 0);
  ImagePtr a = Pattern(2, 2, 1), b = Pattern(10, 4, 2), c = Pattern(3, 3, 3);
  ASSERT_EQ(file.AddImage(a.get()), 0);
  ASSERT_EQ(file.AddImage(b.get()), 1);
  ASSERT_EQ(file.AddImage(c.get()), 2);
  EXPECT_EQ(file.NextImageByOffset(0), 1);
  EXPECT_EQ(file.NextImageByOffset(2), -1);
  // Rows of 10 pixels pad to 12 bytes, so b takes 56. The images lie at 4, 20 and 76 with T at 96;
  // without b, c moves to 20 and T to 40.
  const uint32_t bSize = 8 + 4 * 12;
  const uint32_t oldT = U32(ReadFileBytes(path), 0), oldC = file.m_slots[2];
  ASSERT_EQ(file.DeleteImage(1), 1);
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(U32(bytes, 0), oldT - bSize);
  EXPECT_EQ(bytes.size(), oldT - bSize + 4 + 3 * 4);  // the slot count stays
  EXPECT_EQ(file.m_slots[1], 0u);
  EXPECT_EQ(file.m_slots[2], oldC - bSize);
  EXPECT_EQ(file.UsedSlotCount(), 2);
  EXPECT_EQ(file.FirstFreeSlot(), 1);
  EXPECT_EQ(file.ReadImage(1), nullptr);
  ExpectImage(file, 0, a.get());
  ExpectImage(file, 2, c.get());
  ImagePtr d = Pattern(7, 2, 4);
  ASSERT_EQ(file.AddImage(d.get()), 1);  // the free slot again
  ExpectImage(file, 1, d.get());
  ExpectImage(file, 2, c.get());
}

TEST_F(LibraryFileTest, AnotherWriterIsNoticed) {
  CBrushLibraryFile reader, writer;
  ImagePtr a = Pattern(3, 2, 1), b = Pattern(2, 5, 2);
  reader.Open(path.c_str(), 0);
  writer.Open(path.c_str(), 0);
  ASSERT_EQ(writer.AddImage(a.get()), 0);
  // The reader opened the path before there was a file, so its own table is out of date here and
  // has to be read again.
  ExpectImage(reader, 0, a.get());
  ASSERT_EQ(reader.AddImage(b.get()), 1);  // on top of the writer's image, not over it
  ExpectImage(writer, 1, b.get());
  ExpectImage(writer, 0, a.get());
}

TEST_F(LibraryFileTest, WritersAtOnceKeepEveryImage) {
  constexpr int EACH = 15;
  ImagePtr image = Pattern(9, 9, 5);
  auto add = [&] {
    CBrushLibraryFile file;
    file.Open(path.c_str(), 0);
    // Both threads have an object of their own and share just the path. A lost update would leave
    // fewer than 30 used slots, or a slot holding another image.
    for (int i = 0; i < EACH; ++i) EXPECT_GE(file.AddImage(image.get()), 0);
  };
  std::thread first(add), second(add);
  first.join();
  second.join();
  CBrushLibraryFile file;
  ASSERT_EQ(file.Open(path.c_str(), 0), 1);
  EXPECT_EQ(file.UsedSlotCount(), 2 * EACH);
  for (int i = 0; i < 2 * EACH; ++i) ExpectImage(file, i, image.get());
}

TEST_F(LibraryFileTest, AWriteStoppedShortLeavesTheOldFile) {
  ImagePtr a = Pattern(3, 3, 1), b = Pattern(8, 6, 2), c = Pattern(4, 2, 3);
  {
    CBrushLibraryFile file;
    file.Open(path.c_str(), 0);
    file.AddImage(a.get());
    file.AddImage(b.get());
    file.AddImage(c.get());
  }
  const std::string before = ReadFileBytes(path);
  // With b gone the file would take 56 bytes, 40 up to the table and 16 for it, so even the limit
  // of 40 stops the delete; the add needs more still.
  for (int64_t limit : {0, 10, 40}) {
    CBrushLibraryFile file;
    ASSERT_EQ(file.Open(path.c_str(), 0), 1);
    FileSetWriteLimit(limit);
    EXPECT_EQ(file.DeleteImage(1), 0) << limit;
    EXPECT_EQ(file.AddImage(a.get()), -1) << limit;
    FileSetWriteLimit(-1);
    EXPECT_EQ(ReadFileBytes(path), before) << limit;
    ExpectImage(file, 0, a.get());
    ExpectImage(file, 1, b.get());
    ExpectImage(file, 2, c.get());
  }
  // Three limits with a failed delete and a failed add at each.
  EXPECT_EQ(Errors().size(), 6u);
  // Nothing of the stopped writes is left beside the file.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ToolsScratchFolder())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(LibraryFileTest, AReadOnlyFileWarnsAndKeepsItsImages) {
  ImagePtr a = Pattern(3, 3, 1);
  {
    CBrushLibraryFile file;
    file.Open(path.c_str(), 0);
    file.AddImage(a.get());
  }
  chmod(path.c_str(), 0444);
  const std::string before = ReadFileBytes(path);
  CBrushLibraryFile file;
  ASSERT_EQ(file.Open(path.c_str(), 1), 1);
  // The warning comes once, at opening; the refused add and delete below report themselves by
  // their return values and log no error.
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(file.AddImage(a.get()), -1);
  EXPECT_EQ(file.DeleteImage(0), 0);
  EXPECT_EQ(ReadFileBytes(path), before);
  ExpectImage(file, 0, a.get());
  EXPECT_TRUE(Errors().empty());
}

// A file of one 2 x 2 image with one field changed.
std::string OneImageFile(size_t at, uint32_t value) {
  // The image takes bytes 4 to 19: an 8-byte header and two rows of 4. The table at 20 holds the
  // count 1 and the offset 4. SIZE_MAX as the place leaves the file whole.
  std::string bytes(28, '\0');
  auto put = [&](size_t offset, uint32_t v) { LePutU32(reinterpret_cast<uint8_t*>(&bytes[offset]), v); };
  put(0, 20);  // T
  put(4, 2);
  put(8, 2);
  put(20, 1);  // N
  put(24, 4);
  if (at != SIZE_MAX) put(at, value);
  return bytes;
}

// The hook is handed nothing but the error record, so its count has to live outside the test.
int g_overLimit;
int CountOverLimit(const MemErrorInfo* info) {
  if (info->code == MEMERR_OVER_LIMIT) ++g_overLimit;
  return 0;
}

TEST_F(LibraryFileTest, DamagedFilesReadAsErrorsAndAllocateNothingTheyClaim) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // For example, height 3 needs 8 + 12 bytes from offset 4 and so ends at 24, past the table at
  // 20.
  const Case cases[] = {
      {"table past the end", OneImageFile(0, 1000)},
      {"slot count 0xFFFFFFFF", OneImageFile(20, 0xFFFFFFFFu)},
      {"offset at the table", OneImageFile(24, 20)},
      {"offset past the table", OneImageFile(24, 1 << 30)},
      {"offset inside the table offset", OneImageFile(24, 2)},
      {"height 100000", OneImageFile(8, 100000)},
      {"width 0", OneImageFile(4, 0)},
      {"rows past the next image", OneImageFile(8, 3)},
      {"3 bytes", "abc"},
  };
  ASSERT_EQ(CBrushLibraryFile().Open(path.c_str(), 0), 1);
  // The unchanged file must load, or the cases below could fail for a reason other than their one
  // changed field.
  WriteFileBytes(path, OneImageFile(SIZE_MAX, 0));
  {
    CBrushLibraryFile sound;
    ASSERT_EQ(sound.Open(path.c_str(), 0), 1);
    ImagePtr image(sound.ReadImage(0));
    ASSERT_NE(image, nullptr);
  }
  MemArena* arena = MemDefaultArena();
  const MemErrorHook previous = MemSetErrorHook(CountOverLimit);
  // The ceiling holds: a block beyond it is refused and counted.
  MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)) + 64 * 1024);
  EXPECT_EQ(MemAlloc(256 * 1024), nullptr);
  MemArenaSetLimit(arena, MEM_REFUSED);
  ASSERT_EQ(g_overLimit, 1);
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    Errors().clear();
    g_overLimit = 0;
    // The ceiling leaves room for the file's real bytes and 64 KiB of overhead. A height of 100000
    // claims 400000 bytes of rows, so allocating before checking would trip the hook.
    const uint64_t ceiling = uint64_t(MemArenaCommitted(arena)) + c.bytes.size() + 64 * 1024;
    MemArenaSetLimit(arena, ceiling);
    CBrushLibraryFile file;
    EXPECT_EQ(file.Open(path.c_str(), 0), 0) << c.what;
    EXPECT_EQ(file.ReadImage(0), nullptr) << c.what;
    MemArenaSetLimit(arena, MEM_REFUSED);
    EXPECT_EQ(g_overLimit, 0) << c.what;
    EXPECT_EQ(file.m_count, 0) << c.what;
    // Opening and reading both fail but log one error between them, and it names the file.
    ASSERT_EQ(Errors().size(), 1u) << c.what;
    EXPECT_NE(Errors()[0].find(path), std::string::npos) << c.what;
  }
  MemSetErrorHook(previous);
}

}  // namespace
