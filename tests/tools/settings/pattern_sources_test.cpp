// Pattern sources: the list of full-colour pattern files and its current entry, and the page
// rectangle of a native drawing read from hand-made RIFF files.
#include "tools/settings/pattern_sources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/profile/profile.h"

#include "tests/tools/tools_env.h"
#include "tools/settings/fill_module.h"

namespace {

// The low byte comes first, as RIFF sizes are stored. Negative values are passed in as uint32_t
// and keep their bit pattern.
std::string Le32(uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A size of -1 writes the body's true length; any other value is written as it is, so a test can
// claim more bytes than there are. An odd body gets a padding byte that the size leaves out: "abc"
// is stored in 4 bytes with size 3.
std::string Chunk(const std::string& id, const std::string& body, int64_t size = -1) {
  std::string c = id + Le32(uint32_t(size < 0 ? body.size() : size)) + body;
  if (body.size() % 2) c += '\0';
  return c;
}

std::string Le16s(std::vector<int16_t> values) {
  std::string s;
  for (int16_t v : values) s += {char(v), char(uint16_t(v) >> 8)};
  return s;
}

class PatternSources : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    setenv("XDG_DATA_HOME", (ToolsScratchFolder() + "data").c_str(), 1);
    ASSERT_TRUE(FillFoldersInit());
    // The list file is removed so that each test starts with no entries and the first added file
    // gets index 0.
    std::remove(FillPatternListFile());
  }
};

TEST_F(PatternSources, ListStoresFillFolderFilesByNameAndKeepsTheCurrentEntry) {
  const std::string folder = FillFolder();
  EXPECT_EQ(PatternFileAdd((folder + "bricks.png").c_str()), 0);
  EXPECT_EQ(PatternFileAdd("/elsewhere/stone.png"), 1);
  EXPECT_EQ(PatternFileAdd((folder + "sub/deep.png").c_str()), 2);
  EXPECT_EQ(PatternFileAdd((folder + "canvas.png").c_str()), 3);
  char stored[64];
  GetPrivateProfileStringA("Patterns", "File0", "", stored, sizeof stored, FillPatternListFile());
  // A file directly in the fill folder is stored by its bare name, and the folder is put back in
  // front when its path is asked for.
  EXPECT_STREQ(stored, "bricks.png");
  char path[MAX_PATH];
  PatternFilePath(0, path, sizeof path);
  EXPECT_EQ(std::string(path), folder + "bricks.png");
  PatternFilePath(2, path, sizeof path);
  EXPECT_EQ(std::string(path), folder + "sub/deep.png");
  // There are four entries, so index 4 is past the end: the call returns 0 and empties the buffer
  // instead of leaving the previous path in it.
  EXPECT_EQ(PatternFilePath(4, path, sizeof path), 0);
  EXPECT_STREQ(path, "");

  // The current entry is set straight in the file. Index 3 is canvas.png, which the removal of
  // entry 1 must move to index 2.
  WritePrivateProfileStringA("Patterns", "Current", "3", FillPatternListFile());
  ASSERT_EQ(PatternFileRemove(1), 1);  // below the current one: it moves down with its entry
  EXPECT_EQ(PatternFileCurrent(), 2);
  EXPECT_EQ(PatternFileCount(), 3);
  PatternFilePath(2, path, sizeof path);
  EXPECT_EQ(std::string(path), folder + "canvas.png");
  ASSERT_EQ(PatternFileRemove(2), 1);  // the current one: entry 0 becomes current
  EXPECT_EQ(PatternFileCurrent(), 0);
  EXPECT_EQ(PatternFileCount(), 2);
  // Two entries are left, so index 2 is now just past the end.
  EXPECT_EQ(PatternFileRemove(2), 0);
  EXPECT_EQ(PatternFileRemove(-1), 0);

  // A count from the file is held to the list's size.
  WritePrivateProfileStringA("Patterns", "Count", "-5", FillPatternListFile());
  EXPECT_EQ(PatternFileCount(), 0);
  WritePrivateProfileStringA("Patterns", "Count", "99999999", FillPatternListFile());
  EXPECT_EQ(PatternFileCount(), PATTERN_FILE_MAX);
  // The inflated count makes the list full, so an add is refused.
  EXPECT_EQ(PatternFileAdd("/x.png"), -1);
}

TEST_F(PatternSources, SourceDefaults) {
  BitmapFillParams p;
  // Filling the struct with a nonzero byte first makes sure that the zeros checked below were set
  // by the call and were not there by chance.
  std::memset(&p, 0x55, sizeof p);
  PatternSourceInit(&p);
  EXPECT_EQ(p.tileWidth, 254000);
  EXPECT_EQ(p.tileHeight, 254000);
  EXPECT_EQ((std::vector<int32_t>{p.rect[0], p.rect[1], p.rect[2], p.rect[3]}),
            (std::vector<int32_t>{0, 500000, 500000, 0}));
  EXPECT_EQ(p.flags, 0);
  EXPECT_EQ(p.tempBlock, 0u);
}

TEST_F(PatternSources, DrawingHeaderGivesThePageRectangle) {
  // Version 501 stores 16-bit values that are multiplied by 254: 1000 becomes 254000 and 4000
  // becomes 1016000.
  const std::string v501 = Le16s({1000, 2000, 3000, 4000});
  // From version 600 on the values are 32 bits wide and taken unchanged; -8 checks that the sign
  // is kept.
  const std::string v600 = Le32(7) + Le32(uint32_t(-8)) + Le32(9) + Le32(10);
  // The page chunk sits two levels down: a RIFF chunk with the form type, then a LIST of type "doc
  // " that holds it.
  auto drawing = [](const std::string& form, const std::string& doc) {
    const std::string body = form + Chunk("LIST", "doc " + doc);
    return Chunk("RIFF", body);
  };
  // Both accepted layouts are tried with a G and a T form. A page chunk may be longer than needed,
  // as with the added "xy", but not shorter: the 8 bytes of v501 are refused where version 600
  // needs 16. Claimed sizes of 4000 and 9000 run past what encloses them and are refused too.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int32_t> rect;  // empty: refused
  } cases[] = {
      {"version 501", drawing("KVG5", Chunk("ptrt", v501)), {254000, 508000, 762000, 1016000}},
      {"version 501 behind an odd chunk",
       drawing("KVT5", Chunk("JUNK", "abc") + Chunk("ptrt", v501 + "xy")),
       {254000, 508000, 762000, 1016000}},
      {"version 600", drawing("kvg6", Chunk("ptrt", v600)), {7, -8, 9, 10}},
      {"version 700", drawing("KVT7", Chunk("ptrt", v600)), {7, -8, 9, 10}},
      {"version 300", drawing("KVG ", Chunk("ptrt", v501)), {}},
      {"version 404", drawing("KVG4", Chunk("ptrt", v501)), {}},
      {"unknown form", drawing("ABCD", Chunk("ptrt", v501)), {}},
      {"first chunk not RIFF", Chunk("RIFX", "KVG5" + Chunk("LIST", "doc " + Chunk("ptrt", v501))), {}},
      {"short page chunk", drawing("KVG6", Chunk("ptrt", v501)), {}},
      {"no page chunk", drawing("KVG5", Chunk("ptrx", v501)), {}},
      {"page chunk past its list", drawing("KVG5", Chunk("ptrt", v501, 4000)), {}},
      {"form past the file", Chunk("RIFF", "KVG5" + Chunk("LIST", "doc " + Chunk("ptrt", v501)), 9000), {}},
      {"empty", "", {}},
  };
  const std::string path = ToolsScratchFolder() + "drawing.lvd";
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    // The rectangle starts with known values, so a refused file can be seen to leave it untouched.
    int32_t rect[4] = {1, 2, 3, 4};
    const int ok = DrawingHeaderRead(path.c_str(), rect);
    EXPECT_EQ(ok, c.rect.empty() ? 0 : 1) << c.name;
    const std::vector<int32_t> want = c.rect.empty() ? std::vector<int32_t>{1, 2, 3, 4} : c.rect;
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), want) << c.name;
  }
  int32_t rect[4] = {};
  EXPECT_EQ(DrawingHeaderRead((ToolsScratchFolder() + "none.lvd").c_str(), rect), 0);
}

}  // namespace
