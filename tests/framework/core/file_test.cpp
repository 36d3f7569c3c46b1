/*
 * Exercises CFile against files on disk and CMemFile against blocks of memory, partly through a
 * CArchive layered on top. The disk tests share a fixture that gives each test its own folder and
 * resets the write limit, which is not tied to any one file object. Stored values count as written
 * only once the archive is closed, so the tests close the archive before they look at the file.
 * The memory tests cover three kinds of storage: blocks the file allocates, a block lent by the
 * caller, and bytes read through overridden allocation hooks.
 */
#include "framework/core/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/core/archive.h"
#include "framework/core/mem_file.h"
#include "platform/kernel/files.h"

namespace {

class FileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and neighbouring tests out of each
    // other's folders.
    folder_ = testing::TempDir() + "fwfile-" + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(folder_.c_str(), 0755);
  }
  void TearDown() override {
    // Runs after a failed test too, so a limit set by one test cannot cut short the writes of the
    // next.
    FileSetWriteLimit(-1);
    // rmdir removes only an empty folder, so a test that creates a file under another name must
    // add it to this list.
    for (const char* name : {"/a.bin", "/b.bin"}) unlink((folder_ + name).c_str());
    rmdir(folder_.c_str());
  }
  std::string Path(const char* name) const { return folder_ + "/" + name; }

  std::string folder_;
};

TEST_F(FileTest, WritesReadsAndReportsStatus) {
  const std::string path = Path("a.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CArchive ar(&file, CArchive::store);
    ar << CString("layout") << uint32_t(482956630);
    ar.Close();
    // One length byte, the six letters of "layout" and four bytes for the number: 1 + 6 + 4 = 11.
    EXPECT_EQ(file.GetLength(), 11u);
    file.Close();
  }
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_EQ(status.m_size, 11u);
  EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);
  EXPECT_STREQ(status.m_szFullName, path.c_str());

  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
  EXPECT_STREQ(file.GetFileName(), "a.bin");
  EXPECT_STREQ(file.GetRuntimeClass()->m_lpszClassName, "CFile");
  CArchive ar(&file, CArchive::load);
  CString text;
  uint32_t key;
  ar >> text >> key;
  EXPECT_STREQ(text, "layout");
  EXPECT_EQ(key, 482956630u);
  EXPECT_EQ(ar.GetBytesLeft(), 0u);
  ar.Close();
  // Four bytes back from the end of 11 is 7, where the stored number begins.
  EXPECT_EQ(file.Seek(-4, CFile::end), 7u);
  // Cutting the file below the current position of 7 pulls the position back to the new end, 3.
  file.SetLength(3);
  EXPECT_EQ(file.GetPosition(), 3u);
  EXPECT_EQ(file.GetLength(), 3u);

  // The read-only attribute follows the permission bits: it was clear above and is set once nobody
  // has write permission.
  chmod(path.c_str(), 0444);
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_NE(status.m_attribute & CFile::readOnly, 0);
  EXPECT_FALSE(CFile::GetStatus(Path("missing").c_str(), status));
}

TEST_F(FileTest, FailedOpensGiveTheirCause) {
  struct Case {
    std::string path;
    UINT flags;
    int cause;
  };
  const std::string present = Path("a.bin");
  // The holder stays open for the whole test, since the last two cases and the reader below depend
  // on its share mode.
  CFile holder(present.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite);
  // The first two cases differ in what is absent: the file itself, or a folder on the way to it.
  // The third asks for the writing that the holder denies, and the fourth only reads but demands
  // exclusive use of a file that is already open.
  const Case cases[] = {
      {Path("missing"), CFile::modeRead, CFileException::fileNotFound},
      {Path("no/such/file"), CFile::modeRead, CFileException::badPath},
      {present, CFile::modeWrite | CFile::shareDenyNone, CFileException::sharingViolation},
      {present, CFile::modeRead | CFile::shareExclusive, CFileException::sharingViolation},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    // Given an exception object, Open returns FALSE and fills it in; the constructor at the end of
    // the test throws instead.
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
    EXPECT_EQ(error.m_cause, c.cause) << c.path;
    EXPECT_STREQ(error.m_strFileName, c.path.c_str());
  }
  // Reading alongside a holder that only denies writes is allowed.
  CFile reader;
  EXPECT_TRUE(reader.Open(present.c_str(), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_THROW(CFile(Path("missing").c_str(), CFile::modeRead), CFileException);
}

TEST_F(FileTest, AFullDiskRaisesDiskFullWhenTheArchiveCloses) {
  const std::string path = Path("b.bin");
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  // The text stays in the archive's buffer, so the error is expected from Close and not from this
  // line.
  ar << CString('x', 100);
  // Ten bytes are far fewer than the 100 characters waiting, so the flush can only be partly
  // written.
  FileSetWriteLimit(10);
  try {
    ar.Close();
    FAIL() << "the short write was not reported";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
    EXPECT_STREQ(e.m_strFileName, path.c_str());
  }
}

// A memory file that shows how much storage it holds.
class CProbedMemFile : public CMemFile {
 public:
  using CMemFile::CMemFile;
  SIZE_T BufferSize() const { return m_nBufferSize; }
};

TEST(MemFile, GrowsInStepsAndZeroFillsGaps) {
  CProbedMemFile file;
  const BYTE byte = 0xAA;
  file.Write(&byte, 1);
  // Storage grows in whole steps, 1024 bytes by default, so a single byte already takes a full
  // one.
  EXPECT_EQ(file.BufferSize(), 1024u);
  file.Seek(2000, CFile::begin);
  file.Write(&byte, 1);
  // The second byte lands at offset 2000 and makes the length 2001, which rounds up to two steps.
  // The skipped offsets 1 to 1999 must read as zero.
  EXPECT_EQ(file.BufferSize(), 2048u);
  EXPECT_EQ(file.GetLength(), 2001u);

  BYTE read[2001];
  file.SeekToBegin();
  ASSERT_EQ(file.Read(read, sizeof read), 2001u);
  EXPECT_EQ(read[0], 0xAA);
  EXPECT_EQ(read[1000], 0);
  EXPECT_EQ(read[2000], 0xAA);
  // Reading at the end gives a count of 0 and no exception, unlike a seek to before the start.
  EXPECT_EQ(file.Read(read, 1), 0u);
  EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);

  CProbedMemFile stepped(100);
  BYTE block[250] = {};
  stepped.Write(block, sizeof block);
  // With a step of 100, 250 bytes need three steps.
  EXPECT_EQ(stepped.BufferSize(), 300u);
}

TEST(MemFile, AttachedBytesStayTheCallers) {
  BYTE fixed[4] = {1, 2, 3, 4};
  {
    // Without a grow step the block is fixed and its four bytes count as content from the start.
    CMemFile file(fixed, sizeof fixed);
    EXPECT_EQ(file.GetLength(), 4u);
    const BYTE nine = 9;
    file.Seek(3, CFile::begin);
    file.Write(&nine, 1);
    try {
      // The write before this one filled the last byte and left the position at 4, so one more
      // byte would need growth.
      file.Write(&nine, 1);
      FAIL() << "a fixed block grew";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
  }
  // Checked after the file is destroyed: the write went straight into the caller's array, and the
  // array is still the caller's.
  EXPECT_EQ(fixed[3], 9);

  // With a grow step the attached block starts empty and is left behind once outgrown.
  BYTE small[2] = {7, 7};
  CMemFile growing(small, sizeof small, 16);
  EXPECT_EQ(growing.GetLength(), 0u);
  const BYTE bytes[3] = {5, 6, 7};
  growing.Write(bytes, 2);
  EXPECT_EQ(small[1], 6);
  // Two bytes are in place and three more make five, which no longer fit in the two-byte block, so
  // the content moves to storage of the file's own.
  growing.Write(bytes, 3);
  EXPECT_EQ(growing.GetLength(), 5u);
  // Detach hands the block to the caller, who must release it with operator delete.
  BYTE* owned = growing.Detach();
  EXPECT_NE(owned, small);
  EXPECT_EQ(owned[4], 7);
  ::operator delete(owned);
}

// Reads bytes that belong to someone else: nothing is allocated, copied into or freed.
class CBorrowedMemFile : public CMemFile {
 protected:
  BYTE* Alloc(SIZE_T) override { return nullptr; }
  BYTE* Realloc(BYTE*, SIZE_T) override { return nullptr; }
  // Copies nothing, yet the load below gets the right text, so archive reading must not come to
  // depend on this hook.
  BYTE* Memcpy(BYTE*, const BYTE*, SIZE_T) override { return nullptr; }
  void Free(BYTE*) override {}
  // With growth doing nothing, a Write or SetLength that needs more room has to end in an
  // exception.
  void GrowFile(SIZE_T) override {}
};

TEST(MemFile, DerivedClassesCanReadBorrowedBytes) {
  // A length byte of 3, the three letters, then 42 as a 16-bit value with its low byte first
  // (0x2A, 0x00).
  BYTE stream[] = {0x03, 'a', 'b', 'c', 0x2A, 0x00};
  {
    CBorrowedMemFile file;
    file.Attach(stream, sizeof stream);
    CArchive ar(&file, CArchive::load);
    CString text;
    uint16_t value;
    ar >> text >> value;
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(value, 42);
    ar.Close();
    const BYTE byte = 0;
    EXPECT_THROW(file.Write(&byte, 1), CFileException);
    EXPECT_THROW(file.SetLength(100), CFileException);
    // The derived class declares no runtime class of its own, so the nearest declared base is
    // reported.
    EXPECT_STREQ(file.GetRuntimeClass()->m_lpszClassName, "CMemFile");
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
  }
  EXPECT_EQ(stream[4], 0x2A);
}

}  // namespace
