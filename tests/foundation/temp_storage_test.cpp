#include "foundation/temp_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/mmio_copy.h"
#include "platform/base/handles.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"
#include "platform/mmio/procs.h"
#include "tests/foundation/env_fixture.h"

namespace fs = std::filesystem;

namespace {

// The manager over temporary folders of the test: the settings name `entries` (in order), and
// the system's temporary folder is the fresh folder of the environment.
class TempStore : public FreshEnv {
 protected:
  ~TempStore() override {
    while (starts_ > 0) Stop();
  }
  std::string Folder(const char* name) {
    std::string path = scratch_.File(name);
    fs::create_directories(path);
    return path;
  }
  void Start(const std::vector<std::string>& entries = {}) {
    for (size_t i = 0; i < entries.size(); ++i) InstSetTempEntry(int(i), entries[i].c_str());
    ASSERT_EQ(TempStorageStartup(), 1);
    ++starts_;
  }
  void Stop() {
    TempStorageShutdown();
    --starts_;
  }
  std::string Entry(int n) {
    char text[MAX_PATH];
    InstGetTempEntry(n, text, MAX_PATH);
    return text;
  }
  TEMPID NewFile(const std::string& content = "") {
    TEMPID id = 0;
    HMMIO h = TempFileCreate(&id, 0);
    EXPECT_NE(h, 0u);
    LONG n = LONG(content.size());
    if (n > 0) {
      EXPECT_EQ(TempFileWrite(h, content.data(), n), n);
    }
    EXPECT_TRUE(TempFileClose(h));
    return id;
  }
  std::string Name(TEMPID id) {
    char name[MAX_PATH] = "";
    TempBlockGetName(id, name, MAX_PATH);
    return name;
  }
  std::string Read(TEMPID id) {
    HMMIO h = TempBlockOpen(id, 0);
    std::string bytes;
    char buf[4096];
    LONG n;
    while (h && (n = TempFileRead(h, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
    if (h) TempFileClose(h);
    return bytes;
  }

 private:
  int starts_ = 0;
};

TEST_F(TempStore, NewBlocksTakeTheSmallestFreeId) {
  Start();
  for (TEMPID want = 1; want <= 4; ++want) EXPECT_EQ(NewFile(), want);
  TempBlockFree(3);
  EXPECT_EQ(NewFile(), 3u);  // between 2 and 4
  EXPECT_EQ(NewFile(), 5u);
  EXPECT_EQ(Name(1).rfind(Tmp() + "/", 0), 0u);  // in the system's temporary folder
}

TEST_F(TempStore, TheLastReferenceDeletesTheFile) {
  Start();
  TEMPID id = NewFile("data");
  std::string file = Name(id);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(TempBlockAddRef(id), id);
  TempBlockFree(id);
  EXPECT_TRUE(fs::exists(file));  // one reference left
  EXPECT_EQ(Read(id), "data");
  TempBlockFree(id);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(TempBlockSize(id), 0);  // the id is free
  EXPECT_EQ(NewFile(), id);
}

TEST_F(TempStore, ReferencesStopAtTheirLimit) {
  Start();
  char memory[16];
  TEMPID id = TempBlockFromMemory(0, memory, sizeof memory);
  for (uint32_t refs = 1; refs < TEMP_MAX_REFS; ++refs) ASSERT_EQ(TempBlockAddRef(id), id);
  EXPECT_EQ(TempBlockAddRef(id), 0u);
  TempBlockFree(id);  // one reference less: the block stays
  EXPECT_EQ(TempBlockSize(id), 16);
}

TEST_F(TempStore, BlockKinds) {
  Start();
  std::string named = scratch_.File("named.bin");
  WriteText(named, "0123456789");
  TEMPID file = TempBlockFromFileName(named.c_str());
  EXPECT_EQ(TempBlockOpen(file, 1), 0u);  // a named file is never opened for writing
  EXPECT_EQ(Read(file), "0123456789");
  EXPECT_EQ(TempBlockSize(file), 10);
  char name[5];
  EXPECT_EQ(TempBlockGetName(file, name, sizeof name), 1);
  EXPECT_EQ(std::string(name), named.substr(0, 4));  // four characters and the terminator

  char memory[32];
  TEMPID mem = TempBlockFromMemory(7, memory, sizeof memory);
  EXPECT_EQ(TempBlockFromMemory(0, nullptr, 4), 0u);
  EXPECT_EQ(TempBlockOpen(mem, 0), 0u);
  DWORD base = 0;
  BOOL isFile = TRUE;
  EXPECT_EQ(TempBlockOpenEx(mem, 0, &base, &isFile), reinterpret_cast<uintptr_t>(memory));
  EXPECT_FALSE(isFile);
  EXPECT_EQ(base, 7u);
  EXPECT_EQ(TempBlockGetName(mem, name, sizeof name), 0);
  TEMPID next = mem + 1;
  EXPECT_EQ(TempBlockWindow(mem, 0, 4), 0u);  // no window onto memory, and no record left
  EXPECT_EQ(TempBlockSize(next), 0);

  EXPECT_TRUE(TempBlockSetUserValue(file, 42));
  TEMPID window = TempBlockWindow(file, 2, 3);
  DWORD user = 0;
  EXPECT_TRUE(TempBlockGetUserValue(window, &user));
  EXPECT_EQ(user, 42u);  // taken from the source
  EXPECT_EQ(Read(window), "234");
  EXPECT_EQ(TempBlockSize(window), 10);  // the whole file
  TempBlockFree(file);
  EXPECT_EQ(Read(window), "234");  // the window keeps its own copy of the name
  EXPECT_FALSE(TempFileExists(""));
  EXPECT_TRUE(TempFileExists(named.c_str()));
}

TEST_F(TempStore, AWindowIsAFileOfItsOwn) {
  Start();
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += char(i);
  TEMPID id = NewFile(bytes);
  TEMPID window = TempBlockWindow(id, 100, 50);
  HMMIO h = TempBlockOpen(window, 1);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_END), 50);
  MMIOINFO info;
  ASSERT_EQ(mmioGetInfo(h, &info, 0), 0u);
  EXPECT_EQ(info.lDiskOffset, 150);
  EXPECT_EQ(mmioSeek(h, 30, SEEK_SET), 30);
  char buf[80];
  EXPECT_EQ(mmioRead(h, buf, 80), 20);  // up to the window's end
  EXPECT_EQ(buf[0], char(130));
  // Writes stay inside the window too.
  EXPECT_EQ(mmioSeek(h, 40, SEEK_SET), 40);
  EXPECT_EQ(TempFileWrite(h, std::string(30, 'w').data(), 30), 30);  // into the buffer
  EXPECT_FALSE(TempFileClose(h));  // what lies past the window is refused
  std::string after = Read(id);
  ASSERT_EQ(after.size(), 200u);
  EXPECT_EQ(after.substr(140, 10), std::string(10, 'w'));
  EXPECT_EQ(after[150], char(150));

  // A window of a window adds the offsets.
  TEMPID inner = TempBlockWindow(window, 5, 2);
  EXPECT_EQ(Read(inner), bytes.substr(105, 2));
}

TEST_F(TempStore, ClosingAHandleBlockLeavesTheCallersHandleOpen) {
  Start();
  std::string path = scratch_.File("own.bin");
  WriteText(path, "abcdef");
  HMMIO own = mmioOpenA(path.c_str(), nullptr, MMIO_READ);
  ASSERT_NE(own, 0u);
  TEMPID id = TempBlockFromHandle(own);
  EXPECT_EQ(TempBlockOpen(id, 1), 0u);
  EXPECT_EQ(TempBlockSize(id), 6);
  EXPECT_EQ(Read(id), "abcdef");  // opened and closed through the block
  char c = 0;
  EXPECT_EQ(mmioSeek(own, 2, SEEK_SET), 2);
  EXPECT_EQ(mmioRead(own, &c, 1), 1);
  EXPECT_EQ(c, 'c');
  EXPECT_EQ(mmioClose(own, 0), 0u);
}

TEST_F(TempStore, FoldersThatCannotBeWrittenAreDroppedFromTheSettings) {
  WriteText(scratch_.File("plain"), "");
  std::string a = Folder("a");
  Start({scratch_.File("plain") + "/sub/", a + "/"});
  EXPECT_EQ(Entry(0), a + "/");
  EXPECT_EQ(Entry(1), Tmp() + "/");  // the system's folder, added
  EXPECT_EQ(Entry(2), "");
  EXPECT_EQ(Name(NewFile()).rfind(a + "/", 0), 0u);
}

TEST_F(TempStore, TheSystemFolderIsAddedOnce) {
  Start({Tmp() + "/"});  // named as GetTempPathA names it: nothing to add
  EXPECT_EQ(Entry(1), "");
  Stop();
  InstSetTempEntry(0, Tmp().c_str());  // without the separator: a duplicate, pruned again
  Start();
  EXPECT_EQ(Entry(0), Tmp() + "/");
  EXPECT_EQ(Entry(1), "");
}

TEST_F(TempStore, StartsAndStopsAreCounted) {
  Start();
  Start();
  EXPECT_EQ(InstGetTempValue(), 0);
  Stop();
  EXPECT_EQ(NewFile(), 1u);  // still running
  Stop();
  EXPECT_EQ(InstGetTempValue(), 1);
  TEMPID id = 5;
  EXPECT_EQ(TempFileCreate(&id, 0), 0u);
  EXPECT_EQ(id, 0u);
}

// The standard file procedure, on a disk that fills: the first write that stops short lifts the
// limit, as if the file were on a full disk and the other folders on disks with room.
LRESULT FullDiskProc(MMIOINFO* info, UINT msg, LPARAM p1, LPARAM p2) {
  LRESULT r = MmioDosProc(info, msg, p1, p2);
  if ((msg == MMIOM_WRITE || msg == MMIOM_WRITEFLUSH) && r >= 0 && r < p2) FileSetWriteLimit(-1);
  return r;
}

class DiskFull : public TempStore {
 protected:
  DiskFull() { mmioInstallIOProcA(FOURCC_DOS, FullDiskProc, MMIO_INSTALLPROC); }
  ~DiskFull() override { mmioInstallIOProcA(FOURCC_DOS, FullDiskProc, MMIO_REMOVEPROC); }

  // A temporary file in folder a with 5000 bytes, then 3000 more on a disk that takes 100.
  LONG WriteUntilFull(TEMPID* id) {
    Start({a_ + "/", b_ + "/"});
    HMMIO h = TempFileCreate(id, 0);
    EXPECT_NE(h, 0u);
    old_ = Name(*id);
    EXPECT_EQ(old_.rfind(a_ + "/", 0), 0u);
    EXPECT_EQ(TempFileWrite(h, std::string(5000, 'o').data(), 5000), 5000);
    EXPECT_EQ(TempFileSeek(h, 0, SEEK_END), 5000);
    FileSetWriteLimit(100);
    EXPECT_EQ(TempFileWrite(h, std::string(3000, 'n').data(), 3000), 3000);  // into the buffer
    LONG end = TempFileSeek(h, 0, SEEK_END);                                 // written out
    FileSetWriteLimit(-1);
    TempFileClose(h);
    return end;
  }

  std::string a_ = Folder("a"), b_ = Folder("b");
  std::string old_;
};

TEST_F(DiskFull, TheFileMovesToTheNextFolderWithEveryByte) {
  TEMPID id;
  EXPECT_EQ(WriteUntilFull(&id), 8000);
  std::string now = Name(id);
  EXPECT_EQ(now.rfind(b_ + "/", 0), 0u);
  EXPECT_FALSE(fs::exists(old_));
  EXPECT_EQ(Read(id), std::string(5000, 'o') + std::string(3000, 'n'));
  TempBlockFree(id);
  EXPECT_FALSE(fs::exists(now));
}

TEST_F(DiskFull, WithoutRoomTheWriteStopsShortWhereItWas) {
  FileSetFreeSpace(b_.c_str(), 0);
  FileSetFreeSpace(Tmp().c_str(), 0);
  TEMPID id;
  EXPECT_EQ(WriteUntilFull(&id), 5100);  // 100 of the 3000 bytes went out
  EXPECT_EQ(Name(id), old_);
  EXPECT_EQ(TempBlockSize(id), 5100);
}

// The standard file procedure refusing the next `refusals` opens of files that are there (no
// make, look or delete), as when the sharing of a handle just closed outlives its close.
int g_refusals = 0;
LRESULT RefusingProc(MMIOINFO* info, UINT msg, LPARAM p1, LPARAM p2) {
  if (msg == MMIOM_OPEN && g_refusals > 0 &&
      !(info->dwFlags & (MMIO_CREATE | MMIO_DELETE | MMIO_EXIST))) {
    --g_refusals;
    return MMIOERR_SHARINGVIOLATION;
  }
  return MmioDosProc(info, msg, p1, p2);
}

class RefusedOpen : public TempStore {
 protected:
  RefusedOpen() { mmioInstallIOProcA(FOURCC_DOS, RefusingProc, MMIO_INSTALLPROC); }
  ~RefusedOpen() override {
    mmioInstallIOProcA(FOURCC_DOS, RefusingProc, MMIO_REMOVEPROC);
    g_refusals = 0;
  }
  int TemporaryFiles() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(Tmp())) n += e.path().extension() == ".tmp";
    return n;
  }
};

// A file made for a block that then does not open is no name taken by another: it goes again,
// and the block is not made.
TEST_F(RefusedOpen, AFileMadeButNotOpenedGoesAgain) {
  Start();
  g_refusals = 1;
  TEMPID id = 5;
  EXPECT_EQ(TempFileCreate(&id, 0), 0u);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(TemporaryFiles(), 0);
  EXPECT_EQ(NewFile("next"), 1u);
  EXPECT_EQ(TemporaryFiles(), 1);
  TempBlockFree(1);
  EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(TempStore, SaveAsReplacesTheDestinationAndFreesTheBlock) {
  Start();
  TEMPID id = NewFile("saved");
  std::string temp = Name(id);
  std::string dest = scratch_.File("out.bin");
  WriteText(dest, "old contents");
  EXPECT_EQ(TempBlockSaveAs(dest.c_str(), &id), 1);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ReadText(dest), "saved");
  EXPECT_FALSE(fs::exists(temp));
  TEMPID named = TempBlockFromFileName(dest.c_str());
  EXPECT_EQ(TempBlockSaveAs(scratch_.File("x").c_str(), &named), 0);  // only temporary files
}

TEST(MmioCopy, CopiesSizesAndRefusals) {
  ScratchFolder dir;
  std::string empty = dir.File("empty"), full = dir.File("full"), copy = dir.File("copy");
  WriteText(empty, "");
  WriteText(full, std::string(20000, 'z'));
  HMMIO src = mmioOpenA(empty.c_str(), nullptr, MMIO_READ);
  HMMIO dst = mmioOpenA(copy.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
  EXPECT_EQ(MmioCopyFile(dst, src), 0);  // an empty source
  mmioClose(src, 0);
  mmioClose(dst, 0);
  EXPECT_EQ(FileCopyByName(copy.c_str(), full.c_str()), 1);
  EXPECT_EQ(ReadText(copy), std::string(20000, 'z'));
  std::string upper = dir.path + "/FULL";
  EXPECT_EQ(FileCopyByName(upper.c_str(), dir.File("full").c_str()), 0);
  EXPECT_FALSE(fs::exists(upper));  // nothing was opened
  EXPECT_EQ(FileSizeByName(full.c_str()), 20000);
  EXPECT_EQ(FileSizeByName(dir.File("missing").c_str()), -1);
}

// Started twice at once by TempStore.TwoProgramsNeverShareAFile.
TEST(TempStorageChild, DISABLED_CreatesAndChecksItsBlocks) {
  const char* count = getenv("LIMNER_TEMP_CHILD_BLOCKS");
  ASSERT_NE(count, nullptr);
  ASSERT_EQ(TempStorageStartup(), 1);
  std::vector<TEMPID> ids;
  std::string mark = std::to_string(GetCurrentProcessId()) + ":";
  for (int i = 0; i < atoi(count); ++i) {
    TEMPID id = 0;
    HMMIO h = TempFileCreate(&id, 0);
    ASSERT_NE(h, 0u) << i;
    std::string text = mark + std::to_string(id);
    ASSERT_EQ(TempFileWrite(h, text.data(), LONG(text.size())), LONG(text.size()));
    ASSERT_TRUE(TempFileClose(h));
    ids.push_back(id);
  }
  for (TEMPID id : ids) {
    HMMIO h = TempBlockOpen(id, 0);
    ASSERT_NE(h, 0u);
    char buf[64];
    LONG n = TempFileRead(h, buf, sizeof buf);
    TempFileClose(h);
    ASSERT_EQ(std::string(buf, size_t(n > 0 ? n : 0)), mark + std::to_string(id));
    TempBlockFree(id);
  }
  TempStorageShutdown();
}

TEST_F(TempStore, TwoProgramsNeverShareAFile) {
  ScopedEnv blocks("LIMNER_TEMP_CHILD_BLOCKS", "5000");
  InstSetTempEntry(0, (Tmp() + "/").c_str());
  char exe[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(0, exe, MAX_PATH), 0u);
  const char* argv[] = {exe, "--gtest_filter=TempStorageChild.*", "--gtest_also_run_disabled_tests",
                        "--gtest_brief=1", nullptr};
  HANDLE children[2] = {ProcessStart(argv, nullptr), ProcessStart(argv, nullptr)};
  for (HANDLE child : children) {
    ASSERT_NE(child, 0u);
    EXPECT_EQ(WaitForSingleObject(child, INFINITE), WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(child, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(child);
  }
  int left = 0;
  for (const auto& e : fs::directory_iterator(Tmp())) left += e.path().extension() == ".tmp";
  EXPECT_EQ(left, 0);
}

}  // namespace
