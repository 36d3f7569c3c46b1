#include "foundation/sys_util.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/report.h"
#include "foundation/shell_services.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/res_fixture.h"

namespace {

std::string g_warning;

int CaptureBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_warning = std::string("box:") + text;
  return IDOK;
}

LRESULT FrameSays(LPCSTR text) {
  g_warning = std::string("frame:") + text;
  return 1;
}

int VirtualMemoryOn() { return 1; }

// Reports the given figures as the memory status for the scope of the object.
struct MemoryFigures {
  MemoryFigures(uint64_t physical, uint64_t pageFile) {
    MEMORYSTATUS s{};
    s.dwLength = sizeof s;
    s.dwTotalPhys = s.dwAvailPhys = physical;
    s.dwTotalPageFile = s.dwAvailPageFile = pageFile;
    MemStatusSetHook(&s);
  }
  ~MemoryFigures() { MemStatusSetHook(nullptr); }
};

TEST(SysUtil, ImageSizeIsCheckedIn64Bits) {
  MemoryFigures figures(2ull << 30, 2ull << 30);  // 4 GiB free in all
  uint64_t available = 0;
  EXPECT_EQ(MemImageTooLarge(1000, 1000, 1, &available), 0);
  EXPECT_EQ(available, 3ull << 30);  // three quarters
  // 40000 x 40000 x 3 bytes is 4.8 GB: more than 32 bits hold, and more than is free.
  EXPECT_EQ(MemImageTooLarge(40000, 40000, 1, nullptr), 1);
  EXPECT_EQ(MemImageTooLarge(40000, 40000, 3, nullptr), 0);  // one bit a pixel
  ShellSetServices(VirtualMemoryOn, nullptr);
  EXPECT_EQ(MemImageTooLarge(40000, 40000, 1, nullptr), 0);  // the program swaps itself
  ShellSetServices(nullptr, nullptr);
}

TEST(SysUtil, ShrinkingAllocationIsCappedAndRefusesNothing) {
  SIZE_T size = 0;
  EXPECT_EQ(MemGlobalAllocShrink(GMEM_FIXED, &size), 0u);
  size = 100000000;
  HGLOBAL block = MemGlobalAllocShrink(GMEM_FIXED, &size);
  ASSERT_NE(block, 0u);
  EXPECT_EQ(size, MEM_SHRINK_MAX_BYTES);
  EXPECT_EQ(GlobalSize(block), MEM_SHRINK_MAX_BYTES);
  GlobalFree(block);
}

TEST(SysUtil, PaletteCubeOf256Entries) {
  PaletteCubeEntry e[256];
  ASSERT_EQ(PaletteCubeEntries(256, e, 256), 236);  // a 6 x 6 x 6 cube and 20 greys
  EXPECT_EQ(e[0].red, 0);
  EXPECT_EQ(e[1].blue, 51);  // blue runs fastest
  EXPECT_EQ(e[36].red, 51);
  EXPECT_EQ(e[215].green, 255);
  EXPECT_EQ(e[216].red, 0);
  EXPECT_EQ(e[235].red, 255);
  EXPECT_EQ(e[235].flags, PC_NOCOLLAPSE);
  EXPECT_EQ(PaletteCubeEntries(256, e, 100), 0);    // no room
  ASSERT_EQ(PaletteCubeEntries(237, e, 256), 217);  // a single grey is black
  EXPECT_EQ(e[216].red, 0);
}

TEST(SysUtil, PlatformVersionAndFreeSpace) {
  EXPECT_TRUE(OsIsNt());
  EXPECT_TRUE(OsHasNewShell());
  ScratchFolder dir;
  FileSetFreeSpace(dir.path.c_str(), 6ll << 30);  // above 32 bits
  char letter = 0;
  EXPECT_EQ(DiskFreeSpace(dir.path.c_str(), &letter), 6ull << 30);
  EXPECT_EQ(letter, '/');
  FileClearFreeSpace();
  EXPECT_EQ(DiskFreeSpace("/no/such/folder", nullptr), 0u);
}

TEST(SysUtil, FileWarningGoesToTheFrameOrTheBox) {
  ScopedResModule module("strings {\n  2002 \"Missing: %s\"\n}\n");
  ReportMessageBoxProc previous = ReportSetMessageBox(CaptureBox);
  WarnFormatText("/pics/a.png");
  EXPECT_EQ(g_warning, "box:Missing: /pics/a.png");
  ShellSetServices(nullptr, FrameSays);
  WarnFormatText(std::string(300, 'x').c_str());
  EXPECT_EQ(g_warning, "frame:Missing: " + std::string(152 - 9, 'x'));  // 152 in all
  ShellSetServices(nullptr, nullptr);
  ReportSetMessageBox(previous);
}

TEST(SysUtil, FrameErrorGoesToTheShellOrTheBox) {
  ReportMessageBoxProc previous = ReportSetMessageBox(CaptureBox);
  FrameError("gone");
  EXPECT_EQ(g_warning, "box:gone");
  ShellSetFrameError(FrameSays);
  FrameError("gone");
  EXPECT_EQ(g_warning, "frame:gone");
  ShellSetFrameError(nullptr);
  ReportSetMessageBox(previous);
}

}  // namespace
