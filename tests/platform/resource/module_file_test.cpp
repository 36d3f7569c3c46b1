/*
 * Compiles a small module, then damages copies of its bytes to check the rules of the file format:
 * a header, a directory of entries sorted by type and id, and data that stays aligned and inside
 * the file. The patched copies go to both ResModuleFileParse and ResModuleOpenMemory, which must
 * refuse them alike.
 */
#include "platform/resource/module_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/base/lasterror.h"
#include "platform/resource/format.h"
#include "tests/platform/resource/module_fixture.h"

namespace {

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> SampleModule() {
  return CompileModule("strings { 1 \"one\" 2 \"two\" }\ndata 300 7 { u8 1 2 3 4 5 }\n");
}

// The sample's directory follows the header directly. The patches below count on an entry holding
// type, id, data offset and size at 0, 4, 8 and 12, so DIR + 2 * ENTRY + 12 is the third entry's
// size.
constexpr size_t DIR = RES_HEADER_BYTES;
constexpr size_t ENTRY = RES_ENTRY_BYTES;

TEST(ResModuleFile, FindsEveryEntryAndNothingElse) {
  ResModuleFile file;
  ASSERT_TRUE(ResModuleFileParse(SampleModule(), &file));
  ASSERT_EQ(file.entries.size(), 3u);
  const ResEntry* data = ResModuleFileFind(file, 300, 7);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->size, 5u);
  EXPECT_EQ(file.bytes[data->offset + 4], 5);
  EXPECT_NE(ResModuleFileFind(file, RT_STRING, 1), nullptr);
  EXPECT_EQ(ResModuleFileFind(file, RT_STRING, 3), nullptr);
  // Type 300 and id 1 both occur, but not in one entry.
  EXPECT_EQ(ResModuleFileFind(file, 300, 1), nullptr);
  EXPECT_EQ(ResModuleFileFind(file, 1, 7), nullptr);
}

// "keys out of order" turns (6, 1), (6, 2) into (6, 3), (6, 2), and "duplicate keys" makes it (6,
// 1) twice. The 5 data bytes end the file, so a size of 6 already runs past it.
TEST(ResModuleFile, DamagedModulesAreRefused) {
  // Entries: (6, 1), (6, 2), (300, 7).
  const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"version", [](auto& b) { b[4] = 2; }},
      {"header bytes", [](auto& b) { b[6] = 20; }},
      {"file bytes too small", [](auto& b) { PutU32(b, 8, static_cast<uint32_t>(b.size() - 1)); }},
      {"file bytes too large", [](auto& b) { PutU32(b, 8, static_cast<uint32_t>(b.size() + 1)); }},
      {"entry count past the end", [](auto& b) { PutU32(b, 12, 0x10000000); }},
      {"directory inside the header", [](auto& b) { PutU32(b, 16, 8); }},
      {"directory misaligned", [](auto& b) { PutU32(b, 16, 26); }},
      {"data inside the directory", [](auto& b) { PutU32(b, DIR + 8, DIR + 2 * ENTRY); }},
      {"data misaligned", [](auto& b) { PutU32(b, DIR + 2 * ENTRY + 8, static_cast<uint32_t>(b.size() - 6)); }},
      {"data past the end", [](auto& b) { PutU32(b, DIR + 2 * ENTRY + 12, 6); }},
      {"size wraps", [](auto& b) { PutU32(b, DIR + 2 * ENTRY + 12, 0xFFFFFFFF); }},
      {"keys out of order", [](auto& b) { PutU32(b, DIR + 4, 3); }},
      {"duplicate keys", [](auto& b) { PutU32(b, DIR + ENTRY + 4, 1); }},
      {"string without its terminator",
       [](auto& b) {
         // Parsed first to learn where the string lies; the last byte of its range is the
         // terminator.
         ResModuleFile f;
         ASSERT_TRUE(ResModuleFileParse(b, &f));
         b[f.entries[0].offset + f.entries[0].size - 1] = 'x';
       }},
      {"empty string entry", [](auto& b) { PutU32(b, DIR + 12, 0); }},
  };
  const auto good = SampleModule();
  for (const auto& [what, damage] : cases) {
    auto bytes = good;
    damage(bytes);
    ResModuleFile file;
    EXPECT_FALSE(ResModuleFileParse(bytes, &file)) << what;
    // Cleared so that the code read below cannot be left from the previous case.
    SetLastError(0);
    EXPECT_EQ(ResModuleOpenMemory(bytes.data(), bytes.size()), 0u) << what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << what;
  }
}

TEST(ResModuleFile, EveryTruncationIsRefused) {
  const auto good = SampleModule();
  for (size_t n = 0; n < good.size(); ++n) {
    ResModuleFile file;
    EXPECT_FALSE(ResModuleFileParse(std::vector<uint8_t>(good.begin(), good.begin() + n), &file)) << n;
  }
}

}  // namespace
