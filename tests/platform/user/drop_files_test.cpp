// The paths of a drop: file URIs from another program decoded into local paths, and the block
// of dropped files read back within its bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/memory.h"
#include "platform/user/drop_files.h"

namespace {

std::vector<std::string> Paths(const std::string& list) {
  return DropPathsFromUriList(list.data(), list.size(), "here");
}

TEST(DropFiles, UriListGivesLocalPathsOnly) {
  struct Case {
    const char* list;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"file:///tmp/a.png\r\n", {"/tmp/a.png"}},
      {"file:/tmp/a.png", {"/tmp/a.png"}},  // no authority, no line end
      {"file://localhost/tmp/a.png\nfile://HERE/tmp/b.png\n", {"/tmp/a.png", "/tmp/b.png"}},
      {"FILE:///tmp/x", {"/tmp/x"}},
      {"file:///tmp/with%20space%C3%A9.png", {"/tmp/with space\xC3\xA9.png"}},
      {"# a comment\r\nfile:///a\r\n\r\nfile:///b", {"/a", "/b"}},
      {"file://elsewhere/tmp/a.png", {}},   // another machine's file
      {"http://host/a.png\nhttps:///a", {}},  // not a file
      {"file:///tmp/bad%2", {}},            // an escape cut short
      {"file:///tmp/bad%zz", {}},
      {"file:///tmp/nul%00.png", {}},       // a zero byte in the path
      {"file:///tmp/a.png#frag", {}},
      {"file://", {}},
      {"file:relative/path", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paths(c.list), c.paths) << c.list;
}

TEST(DropFiles, BlockGivesCountLengthsAndPaths) {
  const HDROP drop = DropFilesMake({"/tmp/a.png", "/home/\xC3\xA9t\xC3\xA9.jpg"}, {3, 4});
  ASSERT_NE(drop, HDROP(0));
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 15u);
  char name[64];
  EXPECT_EQ(DragQueryFileA(drop, 0, name, sizeof name), 10u);
  EXPECT_STREQ(name, "/tmp/a.png");
  // A buffer too small: cut on a character boundary, never inside the two bytes of an é.
  EXPECT_EQ(DragQueryFileA(drop, 1, name, 8), 6u);
  EXPECT_STREQ(name, "/home/");
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);
  DragFinish(drop);
}

// A block written by hand: the header's offset, then the bytes of the paths as given.
HDROP RawBlock(uint32_t offset, uint32_t wide, const std::string& paths) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 20 + paths.size());
  auto* b = static_cast<uint8_t*>(GlobalLock(block));
  std::memcpy(b, &offset, 4);
  std::memcpy(b + 16, &wide, 4);
  std::memcpy(b + 20, paths.data(), paths.size());
  GlobalUnlock(block);
  return block;
}

TEST(DropFiles, BrokenBlocksGiveNothing) {
  struct Case {
    uint32_t offset, wide;
    std::string paths;
    UINT count;
  };
  const Case cases[] = {
      {20, 0, std::string("/a\0/b\0\0", 7), 2},
      {20, 0, std::string("/a\0/b", 5), 0},  // the last path runs off the block
      {2000, 0, std::string("/a\0\0", 4), 0},  // the paths begin beyond it
      {4, 0, std::string("/a\0\0", 4), 0},     // inside the header
      {20, 1, std::string("/a\0\0", 4), 0},    // wide text, which is never made
      {24, 0, std::string("/a\0\0", 4), 0},    // at the end: no paths
  };
  for (const Case& c : cases) {
    const HDROP drop = RawBlock(c.offset, c.wide, c.paths);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), c.count) << c.offset;
    char name[8] = "x";
    if (c.count == 0) { EXPECT_EQ(DragQueryFileA(drop, 0, name, sizeof name), 0u) << c.offset; }
    DragFinish(drop);
  }
  const HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
  EXPECT_EQ(DragQueryFileA(tiny, 0xFFFFFFFF, nullptr, 0), 0u);
  DragFinish(tiny);
  EXPECT_EQ(DragQueryFileA(0, 0xFFFFFFFF, nullptr, 0), 0u);
}

}  // namespace
