/*
 * Parses a small script, builds a module from it and checks header, directory and data by their
 * offsets, then has the module reader accept the same bytes. A second test writes files to disk,
 * over an earlier one and into a folder that does not exist.
 */
#include "platform/rc/module_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/bytes.h"
#include "platform/resource/format.h"
#include "platform/resource/module_file.h"

namespace {

TEST(RcModuleWriter, DirectoryIsSortedAndDataAligned) {
  RcScript script;
  std::string error;
  ASSERT_TRUE(RcParseText("strings { 5 \"five\" 2 \"to\" }\n"
                          "data 300 1 { u8 1 2 3 }\n"
                          "data 4096 1 { u32 7 }\n",
                          "t.lrc", ".", &script, &error))
      << error;
  std::vector<uint8_t> module;
  ASSERT_TRUE(RcBuildModule(script, &module, &error)) << error;

  // Header: magic, version, header size, file size, count, directory offset.
  ASSERT_GE(module.size(), RES_HEADER_BYTES);
  EXPECT_EQ(std::string(module.begin(), module.begin() + 4), "LRES");
  EXPECT_EQ(LeGetU16(&module[4]), RES_VERSION);
  EXPECT_EQ(LeGetU16(&module[6]), RES_HEADER_BYTES);
  EXPECT_EQ(LeGetU32(&module[8]), module.size());
  EXPECT_EQ(LeGetU32(&module[12]), 4u);
  EXPECT_EQ(LeGetU32(&module[16]), RES_HEADER_BYTES);

  // Entries go by type, then by id as numbers: string 2 comes before string 5 although the script
  // defines 5 first.
  const std::pair<uint32_t, uint32_t> order[] = {{RT_STRING, 2}, {RT_STRING, 5}, {300, 1}, {4096, 1}};
  const std::vector<uint8_t> data[] = {{'t', 'o', 0}, {'f', 'i', 'v', 'e', 0}, {1, 2, 3}, {7, 0, 0, 0}};
  uint32_t previousEnd = RES_HEADER_BYTES + 4 * RES_ENTRY_BYTES;
  for (int i = 0; i < 4; ++i) {
    const uint8_t* e = &module[RES_HEADER_BYTES + i * RES_ENTRY_BYTES];
    EXPECT_EQ(LeGetU32(e), order[i].first);
    EXPECT_EQ(LeGetU32(e + 4), order[i].second);
    const uint32_t offset = LeGetU32(e + 8);
    const uint32_t size = LeGetU32(e + 12);
    EXPECT_EQ(offset % RES_ALIGN, 0u);
    EXPECT_GE(offset, previousEnd);
    // With the two checks above, one offset alone can pass: the first multiple of RES_ALIGN at or
    // after the previous end. Data therefore neither overlaps nor has spare padding between it.
    EXPECT_LT(offset, previousEnd + RES_ALIGN);
    EXPECT_EQ(std::vector<uint8_t>(module.begin() + offset, module.begin() + offset + size), data[i]);
    previousEnd = offset + size;
  }
  // No padding follows the last resource.
  EXPECT_EQ(previousEnd, module.size());

  ResModuleFile parsed;
  EXPECT_TRUE(ResModuleFileParse(module, &parsed));
}

TEST(RcModuleWriter, WritesByRenameAndFailsWithoutTheFolder) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / ("limner-rc-" + std::to_string(getpid()) + ".res");
  std::string error;
  ASSERT_TRUE(RcWriteFile(path.string(), {1, 2, 3}, &error)) << error;
  // The second text is shorter on purpose: a byte left from the first write would show up in the
  // comparison below.
  ASSERT_TRUE(RcWriteFile(path.string(), {4, 5}, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}), (std::vector<char>{4, 5}));
  // The temporary name beside the target must be gone after the rename.
  EXPECT_FALSE(fs::exists(path.string() + ".new"));
  fs::remove(path);

  EXPECT_FALSE(RcWriteFile("/nonexistent/folder/x.res", {1}, &error));
  EXPECT_NE(error.find("/nonexistent/folder/x.res"), std::string::npos);
}

}  // namespace
