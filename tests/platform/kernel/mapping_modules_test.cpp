// File mappings and modules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/modules.h"
#include "tests/platform/kernel/temp_folder.h"

namespace {

// The share mode is 0, so the file is opened without sharing. The caller owns the returned handle
// and must close it.
HANDLE OpenRW(const std::string& path, DWORD disposition) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, 0, 0);
}

TEST(FileMapping, ViewsShareTheFile) {
  TempFolder dir;
  std::string path = dir.File("image.tmp");
  HANDLE file = OpenRW(path, CREATE_ALWAYS);
  // An empty file cannot be mapped whole.
  EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), 0u);
  // Size 0 asks for a mapping as long as the file, which here would be empty.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_INVALID);
  EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 4096, nullptr), 0u);  // would grow it

  // A read-write mapping larger than the file grows it.
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 200000, nullptr);
  ASSERT_NE(mapping, 0u);
  EXPECT_EQ(GetFileSize(file, nullptr), 200000u);
  CloseHandle(file);  // the mapping keeps the file
  // Length 0 maps everything from the offset to the end, so index 199999 is the last byte of the
  // 200000.
  BYTE* view = (BYTE*)MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  view[0] = 'A';
  view[199999] = 'Z';
  // This view starts 65536 bytes into the file, so its byte 0 and byte 65536 of the first view are
  // the same byte.
  BYTE* second = (BYTE*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 4096);
  ASSERT_NE(second, nullptr);
  view[65536] = 'M';
  EXPECT_EQ(second[0], 'M');
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1000, 10), nullptr);   // not on 64 KB
  // The offset is a valid multiple of 64 KB, but 196608 + 8192 = 204800 runs beyond the 200000
  // bytes.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 196608, 8192), nullptr);  // past the end
  EXPECT_TRUE(FlushViewOfFile(view, 0));
  EXPECT_TRUE(UnmapViewOfFile(second));
  EXPECT_FALSE(UnmapViewOfFile(second));
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));

  // The views and the mapping are gone by now, so the bytes read here show that writes through the
  // view reached the file.
  file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  char bytes[2] = {};
  DWORD n;
  ReadFile(file, bytes, 1, &n, nullptr);
  SetFilePointer(file, 199999, nullptr, FILE_BEGIN);
  ReadFile(file, bytes + 1, 1, &n, nullptr);
  EXPECT_EQ(std::string(bytes, 2), "AZ");
  // The same zero size that failed on the empty file now works, because the file has a length.
  mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, 0u);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);  // read-only mapping
  const BYTE* readView = (const BYTE*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(readView, nullptr);
  EXPECT_EQ(readView[65536], 'M');
  UnmapViewOfFile(readView);
  CloseHandle(mapping);
  CloseHandle(file);
}

TEST(Modules, LoadLookUpAndFree) {
  HMODULE math = LoadLibraryA("libm.so.6");
  ASSERT_NE(math, 0u);
  // By old Windows convention, module results below 32 are error codes, so a real handle must lie
  // above 31.
  EXPECT_GT(math, 31u);
  // Loading again gives the same handle but adds a reference, which needs its own FreeLibrary.
  EXPECT_EQ(LoadLibraryA("libm.so.6"), math);
  // The lookup ignores case and adds no reference; otherwise the two frees below would not unload
  // the module.
  EXPECT_EQ(GetModuleHandleA("LIBM.SO.6"), math);
  typedef double (*Cosine)(double);
  Cosine cosine = (Cosine)GetProcAddress(math, "cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(math, "no_such_entry"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
  char file[MAX_PATH];
  EXPECT_GT(GetModuleFileNameA(math, file, MAX_PATH), 0u);
  EXPECT_NE(strstr(file, "libm"), nullptr);
  EXPECT_TRUE(FreeLibrary(math));
  EXPECT_EQ(GetModuleHandleA("libm.so.6"), math);  // loaded twice, freed once
  EXPECT_TRUE(FreeLibrary(math));
  EXPECT_EQ(GetModuleHandleA("libm.so.6"), 0u);
  // With both references gone, the handle is no longer valid to free.
  EXPECT_FALSE(FreeLibrary(math));

  EXPECT_EQ(LoadLibraryA("no-such-module"), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
  // A null name stands for the running program itself, and its handle stays the same from call to
  // call.
  EXPECT_NE(GetModuleHandleA(nullptr), 0u);
  EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
}

}  // namespace
