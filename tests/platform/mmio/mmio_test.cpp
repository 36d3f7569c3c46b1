/*
 * Drives the mmio calls over disk files, memory blocks and an installed procedure, and compares
 * their answers with the bytes that really arrive. Disk contents are read back with a plain
 * ifstream, so data still held in an mmio buffer does not count as written. Small buffers of 16
 * bytes make transfers cross the buffer's end, and a write limit stands in for a full disk. Files
 * are closed before their contents are compared.
 */
#include "platform/mmio/mmio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace fs = std::filesystem;

namespace {

class MmioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/limner-mmio-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/file.bin";
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT ends a test early, so a write limit cannot carry over into
    // the next test.
    FileSetWriteLimit(-1);
    fs::remove_all(dir_);
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  HMMIO Create(DWORD extra, LONG buffer = 0) {
    MMIOINFO info{};
    info.cchBuffer = buffer;
    return mmioOpenA(path_.c_str(), &info, MMIO_CREATE | MMIO_READWRITE | extra);
  }
  std::string dir_, path_;
};

// Letters repeating every 26 bytes, so a transfer that is shifted or lost shows in a comparison:
// index 25 is z, 26 is a again.
std::string Pattern(int n) {
  std::string s(size_t(n), '\0');
  for (int i = 0; i < n; ++i) s[size_t(i)] = char('a' + i % 26);
  return s;
}

TEST_F(MmioTest, BufferedAndUnbufferedTransfersAgree) {
  const std::string data = Pattern(100);
  for (DWORD flags : {DWORD(0), DWORD(MMIO_ALLOCBUF)}) {
    HMMIO h = Create(flags, 16);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(mmioWrite(h, data.data(), 40), 40);
    EXPECT_EQ(mmioWrite(h, data.data() + 40, 60), 60);
    // Back into what was written, then over part of it.
    EXPECT_EQ(mmioSeek(h, 10, SEEK_SET), 10);
    EXPECT_EQ(mmioWrite(h, "XYZ", 3), 3);
    // Writing XYZ at 10 left the position at 13, and 5 back is 8. The 7 bytes read from there are
    // two old ones, XYZ and two old ones.
    EXPECT_EQ(mmioSeek(h, -5, SEEK_CUR), 8);
    char buf[128] = {};
    EXPECT_EQ(mmioRead(h, buf, 7), 7);
    EXPECT_EQ(std::string(buf, 7), data.substr(8, 2) + "XYZ" + data.substr(13, 2));
    EXPECT_EQ(mmioSeek(h, 0, SEEK_END), 100);
    EXPECT_EQ(mmioRead(h, buf, 10), 0);
    EXPECT_EQ(mmioSeek(h, 95, SEEK_SET), 95);
    EXPECT_EQ(mmioRead(h, buf, 50), 5);  // short at the end of the file
    EXPECT_EQ(mmioClose(h, 0), 0u);
    std::string expected = data;
    expected.replace(10, 3, "XYZ");
    EXPECT_EQ(Get(path_), expected) << "flags " << flags;
  }
}

TEST_F(MmioTest, ShortWriteAnswersTheBytesThatReachedTheFile) {
  const std::string data = Pattern(40);
  HMMIO h = Create(0);
  FileSetWriteLimit(10);
  EXPECT_EQ(mmioWrite(h, data.data(), 40), 10);
  EXPECT_EQ(mmioWrite(h, data.data(), 40), 0);  // a full disk, not a failure
  mmioClose(h, 0);
  FileSetWriteLimit(-1);
  EXPECT_EQ(Get(path_), data.substr(0, 10));

  // Buffered: the write that fills the buffer reports what went out of it.
  h = Create(MMIO_ALLOCBUF, 16);
  FileSetWriteLimit(10);
  // The data exceeds the 16-byte buffer, so some must go to the file, where only 10 bytes fit. The
  // position then follows the bytes that arrived, not the 40 asked for.
  EXPECT_EQ(mmioWrite(h, data.data(), 40), 10);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 10);
  EXPECT_EQ(mmioWrite(h, data.data(), 4), 4);  // held in the buffer
  // The 4 bytes were accepted without touching the file, so the lack of room first shows when they
  // are flushed.
  EXPECT_EQ(mmioFlush(h, 0), UINT(MMIOERR_CANNOTWRITE));
  mmioClose(h, 0);
  FileSetWriteLimit(-1);
  EXPECT_EQ(Get(path_), data.substr(0, 10));
}

TEST_F(MmioTest, ExistDeleteAndRename) {
  // With MMIO_EXIST and MMIO_DELETE the result is a yes or no, not a handle, so there is nothing
  // to close.
  EXPECT_EQ(mmioOpenA(path_.c_str(), nullptr, MMIO_EXIST), 0u);
  mmioClose(Create(0), 0);
  EXPECT_EQ(mmioOpenA(path_.c_str(), nullptr, MMIO_EXIST), 1u);
  std::string other = dir_ + "/other.bin";
  EXPECT_EQ(mmioRenameA(path_.c_str(), other.c_str(), nullptr, 0), 0u);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(mmioOpenA(other.c_str(), nullptr, MMIO_DELETE), 1u);
  EXPECT_FALSE(fs::exists(other));
  MMIOINFO info{};
  EXPECT_EQ(mmioOpenA(other.c_str(), &info, MMIO_READ), 0u);
  EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_FILENOTFOUND));
}

TEST(Mmio, MemoryFileGrowsItsMovableBlock) {
  // The block must be movable memory because growing it may change its address. After the write
  // the test therefore asks mmioGetInfo for the current buffer and GlobalHandle for its handle,
  // and no longer uses `block`.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = static_cast<char*>(GlobalLock(block));
  info.cchBuffer = 16;
  info.adwInfo[0] = 64;  // growth step
  HMMIO h = mmioOpenA(nullptr, &info, MMIO_READWRITE);
  ASSERT_NE(h, 0u);
  const std::string data = Pattern(100);
  EXPECT_EQ(mmioWrite(h, data.data(), 100), 100);
  MMIOINFO now{};
  ASSERT_EQ(mmioGetInfo(h, &now, 0), 0u);
  // 100 bytes need 84 more than the first 16. Two steps of 64 cover that, giving 144.
  EXPECT_EQ(now.cchBuffer, 16 + 2 * 64);  // whole steps
  HGLOBAL grown = GlobalHandle(now.pchBuffer);
  EXPECT_NE(grown, 0u);
  EXPECT_EQ(std::string(now.pchBuffer, 100), data);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_END), 144);  // the file is the whole block
  EXPECT_EQ(mmioSeek(h, 145, SEEK_SET), -1);
  EXPECT_EQ(mmioClose(h, 0), 0u);
  // mmioClose leaves a caller's block allocated, so it is unlocked and freed here.
  GlobalUnlock(grown);
  GlobalFree(grown);

  // Without a growth step the block is all there is.
  char fixed[8];
  info = MMIOINFO{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = fixed;
  info.cchBuffer = sizeof fixed;
  h = mmioOpenA(nullptr, &info, MMIO_READWRITE);
  // The growth step is 0, so the write stops after the 8 bytes that fit.
  EXPECT_EQ(mmioWrite(h, data.data(), 20), 8);
  mmioClose(h, 0);
}

// An installed procedure over the DOS-file procedure that counts what reaches it.
int g_opens, g_renames;
LRESULT CountingProc(MMIOINFO* info, UINT msg, LPARAM p1, LPARAM p2) {
  if (msg == MMIOM_OPEN) ++g_opens;
  // Answered here without passing it on, so the rename of "a" to "b" never reaches the disk. Other
  // messages go to the DOS-file procedure, which does the real work.
  if (msg == MMIOM_RENAME) {
    ++g_renames;
    return 0;
  }
  return mmioInstallIOProcA(FOURCC_DOS, nullptr, MMIO_FINDPROC)(info, msg, p1, p2);
}

TEST_F(MmioTest, InstalledProcedureIsFoundByItsCode) {
  // A code shorter than four characters is filled up with spaces.
  const FOURCC code = mmioStringToFOURCCA("TST", 0);
  EXPECT_EQ(code, mmioFOURCC('T', 'S', 'T', ' '));
  EXPECT_EQ(mmioInstallIOProcA(code, CountingProc, MMIO_INSTALLPROC | MMIO_GLOBALPROC),
            &CountingProc);
  MMIOINFO info{};
  info.fccIOProc = code;
  HMMIO h = mmioOpenA(path_.c_str(), &info, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(mmioWrite(h, "hello", 5), 5);
  EXPECT_EQ(mmioClose(h, 0), 0u);
  EXPECT_EQ(Get(path_), "hello");
  EXPECT_EQ(mmioRenameA("a", "b", &info, 0), 0u);
  EXPECT_EQ(g_opens, 1);
  EXPECT_EQ(g_renames, 1);
  EXPECT_EQ(mmioInstallIOProcA(code, CountingProc, MMIO_REMOVEPROC), &CountingProc);
  // Once removed, the code finds no procedure, and opening with it fails although the file exists.
  EXPECT_EQ(mmioInstallIOProcA(code, nullptr, MMIO_FINDPROC), nullptr);
  EXPECT_EQ(mmioOpenA(path_.c_str(), &info, MMIO_READ), 0u);
}

}  // namespace
