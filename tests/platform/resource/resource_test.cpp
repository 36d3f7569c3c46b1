/*
 * Drives the resource calls end to end on modules compiled from script text: open a module, find a
 * resource by id and type, load and lock it, then read its bytes, size or string. The tests also
 * pin the lifetime rule that handles and data pointers stop being accepted once their module is
 * closed, and the results for bad handles, files and buffers.
 */
#include "platform/resource/resource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/lasterror.h"
#include "tests/platform/resource/module_fixture.h"
#include "tests/platform/non_regular_files.h"

namespace {

TEST(Resource, FindLoadLockAndSize) {
  OpenModule module(CompileModule("data 4096 20514 { u32 100 5001 101 5002 0 0 }\n"
                                  "data 21504 30 { u8 9 }\n"));
  ASSERT_NE(module.handle, 0u);
  // The script states type before id, while FindResourceA takes id before type.
  const HRSRC table = FindResourceA(module.handle, 20514, 4096);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(FindResourceA(module.handle, 20514, 4096), table);  // the same handle again
  EXPECT_EQ(SizeofResource(module.handle, table), 24u);
  const auto* pairs = static_cast<const uint32_t*>(LockResource(LoadResource(module.handle, table)));
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs[0], 100u);
  EXPECT_EQ(pairs[3], 5002u);
  EXPECT_EQ(pairs[5], 0u);

  SetLastError(0);
  EXPECT_EQ(FindResourceA(module.handle, 20515, 4096), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindResourceA(module.handle, 30, 4096), 0u);
  EXPECT_EQ(FindResourceA(0, 20514, 4096), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(FindResourceA(table, 20514, 4096), 0u);  // a resource handle is no module
}

TEST(Resource, ExtentOfAPointerIntoResourceData) {
  const auto bytes = CompileModule("data 4096 7 { u32 100 5001 }\ndata 4096 8 { }\ndata 4096 9 { u8 1 }\n");
  // Opened without OpenModule, since the last check needs the module closed before the test ends.
  HMODULE module = ResModuleOpenMemory(bytes.data(), bytes.size());
  ASSERT_NE(module, 0u);
  auto data = [&](UINT id) {
    return static_cast<const uint8_t*>(LockResource(LoadResource(module, FindResourceA(module, id, 4096))));
  };
  DWORD left = 99;
  EXPECT_TRUE(ResDataExtent(data(7), &left));
  EXPECT_EQ(left, 8u);
  // Five bytes into the 8 leaves 3: the pointer need not be at the start of a resource.
  EXPECT_TRUE(ResDataExtent(data(7) + 5, &left));
  EXPECT_EQ(left, 3u);
  EXPECT_TRUE(ResDataExtent(data(8), &left)) << "an empty resource";
  EXPECT_EQ(left, 0u);
  const uint32_t own[2] = {1, 2};
  EXPECT_FALSE(ResDataExtent(own, &left)) << "memory of no module";
  const uint8_t* gone = data(9);
  ResModuleClose(module);
  EXPECT_FALSE(ResDataExtent(gone, &left)) << "a closed module holds nothing";
}

TEST(Resource, HandlesBelongToTheirModuleAndDieWithIt) {
  // Holds the same type and id as the module below, so the refusals are about ownership and not a
  // missing key.
  OpenModule other(CompileModule("data 300 1 { u8 1 }\n"));
  HMODULE module = ResModuleOpenMemory(nullptr, 0);
  EXPECT_EQ(module, 0u);  // no bytes is no module

  const auto bytes = CompileModule("data 300 1 { u8 1 2 }\n");
  module = ResModuleOpenMemory(bytes.data(), bytes.size());
  ASSERT_NE(module, 0u);
  const HRSRC found = FindResourceA(module, 1, 300);
  ASSERT_NE(found, 0u);
  EXPECT_EQ(SizeofResource(other.handle, found), 0u);
  EXPECT_EQ(LoadResource(other.handle, found), 0u);
  EXPECT_NE(FindResourceA(other.handle, 1, 300), found);

  EXPECT_TRUE(ResModuleClose(module));
  EXPECT_FALSE(ResModuleClose(module));
  EXPECT_EQ(LockResource(found), nullptr);
  EXPECT_EQ(SizeofResource(module, found), 0u);
}

struct StringCase {
  UINT id;
  int bufferMax;
  const char* expected;
};

TEST(Resource, LoadStringCutsOnACharacterBoundary) {
  // 2: "a" + e-acute (2 bytes); 3: the euro sign (3 bytes); 4: empty.
  OpenModule module(CompileModule("strings { 1 \"hello\" 2 \"a\xC3\xA9\" 3 \"\xE2\x82\xAC\" 4 \"\" }"));
  // bufferMax counts the terminator. A limit of 5 leaves 4 bytes, hence "hell"; for string 2 a
  // limit of 3 leaves 2 bytes, which would split the e-acute, so it is dropped whole. An unknown
  // id reads like an empty string.
  const StringCase cases[] = {
      {1, 256, "hello"}, {1, 6, "hello"}, {1, 5, "hell"}, {1, 1, ""},
      {2, 4, "a\xC3\xA9"}, {2, 3, "a"},  {2, 2, "a"},
      {3, 4, "\xE2\x82\xAC"}, {3, 3, ""},
      {4, 256, ""}, {99, 256, ""},
  };
  for (const StringCase& c : cases) {
    // Larger than the biggest bufferMax, 256, so the guard byte at buffer[c.bufferMax] lies inside
    // the array.
    char buffer[300];
    std::memset(buffer, 'Z', sizeof buffer);
    const int n = LoadStringA(module.handle, c.id, buffer, c.bufferMax);
    EXPECT_STREQ(buffer, c.expected) << c.id << " " << c.bufferMax;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.id << " " << c.bufferMax;
    EXPECT_EQ(buffer[c.bufferMax], 'Z') << "wrote past the buffer";
  }

  char untouched[4] = "abc";
  // With no room nothing is written, not even a terminator; a bad module with room still empties
  // the buffer.
  EXPECT_EQ(LoadStringA(module.handle, 1, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(LoadStringA(0, 1, untouched, 4), 0);
  EXPECT_STREQ(untouched, "");
}

TEST(Resource, ModuleFilesAreReadWhole) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / ("limner-res-" + std::to_string(getpid()) + ".res");
  const auto bytes = CompileModule("strings { 2 \"two\" }");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened below.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const HMODULE module = ResModuleOpen(path.string().c_str());
  ASSERT_NE(module, 0u);
  char text[8];
  EXPECT_EQ(LoadStringA(module, 2, text, sizeof text), 3);
  EXPECT_STREQ(text, "two");
  ResModuleClose(module);

  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 30);
  EXPECT_EQ(ResModuleOpen(path.string().c_str()), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  fs::remove(path);

  EXPECT_EQ(ResModuleOpen(path.string().c_str()), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ResModuleOpen(fs::temp_directory_path().string().c_str()), 0u);  // a folder
  EXPECT_EQ(ResModuleOpen(nullptr), 0u);
}

TEST(Resource, OnlyRegularFilesAreReadAndNoneIsWaitedOn) {
  // mkdtemp writes the chosen name over the X's, so this must be an array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/limner-resource-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  for (const auto& [kind, name] : SpecialKinds()) {
    const std::string path = std::string(pattern) + "/" + std::to_string(kind) + ".res";
    ASSERT_TRUE(MakeSpecialFile(kind, path)) << name;
    // Starts nonzero so that the 0 expected below must come from the call.
    HMODULE module = 1;
    // Opening a FIFO with no writer can block for good, so the call runs under ReturnsInTime and
    // hands its result back through the captured variable.
    EXPECT_TRUE(ReturnsInTime([&] { module = ResModuleOpen(path.c_str()); }, path)) << name;
    EXPECT_EQ(module, 0u) << name;
  }
  std::filesystem::remove_all(pattern);
}

}  // namespace
