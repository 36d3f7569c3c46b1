/*
 * Runs the file calls on real files, mostly in a temporary folder of the test's own: sharing
 * between opens, reading and writing, moves, searches, temporary names, free space and the older
 * HFILE calls. The small helpers open, fill and read files through the same calls that are under
 * test. Errors are checked through GetLastError straight after the failing call, before another
 * call can replace the value. The write limit and the free space values are hooks that outlast a
 * single call, so the tests using them reset them before they end. Several tests add threads or a
 * second process to check that the rules hold under contention.
 */
#include "platform/kernel/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/kernel/modules.h"
#include "tests/platform/kernel/temp_folder.h"

namespace {

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ, SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Failure is INVALID_HANDLE_VALUE and not 0. The caller closes the handle.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, 0);
}

// Replaces the whole content. The open shares nothing, so it is refused while another handle to
// the file is open. A failed assertion leaves only this helper; the calling test goes on.
void WriteText(const std::string& path, const char* text) {
  HANDLE h = Open(path, W, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, text, (DWORD)strlen(text), &n, nullptr));
  CloseHandle(h);
}

// Two opens can coexist only if each one's access is allowed by the other's share mode. Reading
// with FILE_SHARE_READ and then opening to write fails on the first open's share, even though the
// second shares everything.
TEST(Files, SharingRulesBetweenOpens) {
  TempFolder dir;
  std::string path = dir.File("shared.dat");
  WriteText(path, "x");
  // Counted before the table runs and compared at the end, so a handle left over from any of the
  // cases would show.
  int openFiles = HandleCount(HK_FILE);
  struct Case {
    DWORD access1, share1, access2, share2;
    bool second;
  } cases[] = {
      {R, SR, R, SR, true},     // readers sharing reading
      {R, SR, W, SRW, false},   // the first denies writing
      {R, SRW, W, SRW, true},
      {W, SR, R, SR, false},    // the second denies the first's writing
      {W, SR, R, SRW, true},
      {R, 0, R, SRW, false},    // exclusive
      {RW, SRW, R, SR, false},  // second would deny the first's writing
      {RW, SRW, RW, SRW, true},
      {R, SR, R, 0, false},     // the second wants exclusive use of an open file
  };
  for (const auto& c : cases) {
    HANDLE first = Open(path, c.access1, c.share1);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open(path, c.access2, c.share2);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.second)
        << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
    if (second == INVALID_HANDLE_VALUE)
      EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    else
      CloseHandle(second);
    CloseHandle(first);
  }
  // A refused CREATE_ALWAYS leaves the contents of the open file alone.
  HANDLE reader = Open(path, R, SR);
  EXPECT_EQ(Open(path, W, SRW, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  // Still the one byte written at the start: the sharing check has to come before CREATE_ALWAYS
  // empties the file.
  EXPECT_EQ(GetFileSize(reader, nullptr), 1u);
  CloseHandle(reader);
  EXPECT_EQ(HandleCount(HK_FILE), openFiles);  // refused opens leave no handle behind
}

TEST(Files, SharingHoldsAcrossProcesses) {
  TempFolder dir;
  std::string path = dir.File("other.dat");
  WriteText(path, "x");
  // The first pipe tells the parent that the child has the file open, the second tells the child
  // when to leave. With them the test needs no waiting times.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  if (child == 0) {
    // The child keeps only its own ends of the pipes: `done` then ends when this process
    // exits, also after a failed check, and the child never outlives it.
    close(ready[0]);
    close(done[1]);
    // Share mode 0 gives the child exclusive use, so even a reader that shares everything has to
    // be refused in the parent.
    HANDLE h = Open(path, RW, 0);
    char c = h != INVALID_HANDLE_VALUE ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    // Leaves without running the exit handlers or flushing the output buffers inherited from the
    // test program. The file is not closed explicitly: the end of the process has to release it.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried its open, so the parent's own attempt cannot come too early.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(Open(path, R, SRW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  (void)!write(done[1], "x", 1);
  // The child has to be gone before the next open, since its claim on the file lasts as long as it
  // does.
  waitpid(child, nullptr, 0);
  HANDLE h = Open(path, R, SRW);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(Files, DispositionsReadWriteSeekAndEnd) {
  TempFolder dir;
  std::string path = dir.File("data.bin");
  // A missing file in an existing folder and a missing folder give different errors.
  EXPECT_EQ(Open(path, R, SR), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(dir.File("no/such.bin"), R, SR), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

  HANDLE h = Open(path, RW, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
  EXPECT_EQ(n, 10u);
  // Four bytes before the end of ten is position 6, so the read below asks for 16 bytes and gets
  // the last 4.
  EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
  char buffer[16] = {};
  EXPECT_TRUE(ReadFile(h, buffer, 16, &n, nullptr));
  EXPECT_EQ(n, 4u);
  EXPECT_STREQ(buffer, "6789");
  EXPECT_TRUE(ReadFile(h, buffer, 16, &n, nullptr));  // at the end: TRUE with 0 bytes
  EXPECT_EQ(n, 0u);
  // The pointer is at 10, and 20 back would be -10, before the start of the file.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
  // The file ends at the current pointer, so moving to 3 first cuts it to three bytes.
  EXPECT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 3u);

  // Beyond 4 GB the high part carries the rest.
  LONG high = 1;
  // The position is high * 2^32 + low, here 4294967296 + 16. The call returns the low part and
  // writes the high part back.
  EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  EXPECT_TRUE(SetEndOfFile(h));
  // Without a place for the high part a position above 32 bits cannot be reported, so the call
  // fails; the same query with one succeeds.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);  // needs 33 bits
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  LONG where = 0;
  EXPECT_EQ(SetFilePointer(h, 0, &where, FILE_CURRENT), 16u);  // not moved
  EXPECT_EQ(where, 1);
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 16u);
  EXPECT_EQ(sizeHigh, 1u);
  // Empties the file again, so that the write below starts at 0 and leaves the pointer at 6.
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  SetEndOfFile(h);

  // Reading at an offset leaves the file pointer where it was.
  WriteFile(h, "abcdef", 6, &n, nullptr);
  OVERLAPPED at = {};
  // Offset 2 in "abcdef" is "c", so two bytes give "cd".
  at.Offset = 2;
  EXPECT_TRUE(ReadFile(h, buffer, 2, &n, &at));
  EXPECT_EQ(std::string(buffer, 2), "cd");
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 6u);
  CloseHandle(h);

  EXPECT_EQ(Open(path, R, SR, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
  h = Open(path, R, SR, OPEN_ALWAYS);
  // The open succeeded; the code only tells that the file was there before. Success therefore has
  // to be judged by the handle and not by the last error.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));  // opened for reading only
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  CloseHandle(h);
  h = Open(path, W, 0, CREATE_ALWAYS);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);
  CloseHandle(h);
  // The handle was closed on the line before, so its value is no longer valid.
  EXPECT_FALSE(CloseHandle(h));
}

TEST(Files, ShortWritesAnswerTheBytesWritten) {
  TempFolder dir;
  HANDLE h = Open(dir.File("short.bin"), RW, 0, CREATE_ALWAYS);
  // The limit is a budget shared by the writes that follow: 7 bytes, then 3 of the next 7, then
  // none.
  FileSetWriteLimit(10);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "0123456", 7, &n, nullptr));
  EXPECT_EQ(n, 7u);
  // A partly stored write still returns TRUE, so a caller has to compare the count with what it
  // asked for to notice a full disk.
  EXPECT_TRUE(WriteFile(h, "0123456", 7, &n, nullptr));  // stops after 3 more bytes
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
  EXPECT_FALSE(WriteFile(h, "0123456", 7, &n, nullptr));  // nothing more fits
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
  // The same handle value serves the older HFILE calls.
  HFILE file = (HFILE)h;
  EXPECT_EQ(_lwrite(file, "abc", 3), 0u);  // the count, not HFILE_ERROR
  // Lifts the limit, which would otherwise stay in force for later writes.
  FileSetWriteLimit(-1);
  EXPECT_EQ(_lwrite(file, "abc", 3), 3u);
  // 7 + 3 bytes under the limit and 3 after it: the refused writes added nothing.
  EXPECT_EQ(GetFileSize(h, nullptr), 13u);
  CloseHandle(h);
}

TEST(Files, AttributesMovesAndDeletes) {
  TempFolder dir;
  std::string a = dir.File("a.txt"), b = dir.File("b.txt"), hidden = dir.File(".hidden");
  WriteText(a, "a");
  WriteText(b, "b");
  WriteText(hidden, "h");
  EXPECT_EQ(GetFileAttributesA(a.c_str()), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
  // The hidden attribute comes from the dot at the start of the name.
  EXPECT_EQ(GetFileAttributesA(hidden.c_str()), (DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesA(dir.path.c_str()), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(dir.File("none").c_str()), INVALID_FILE_ATTRIBUTES);
  // Without any write permission the file reads as read-only. The permission is put back before
  // the moves below.
  chmod(b.c_str(), 0444);
  EXPECT_TRUE(GetFileAttributesA(b.c_str()) & FILE_ATTRIBUTE_READONLY);
  chmod(b.c_str(), 0644);

  EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str()));  // the target exists
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetFileAttributesA(a.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(MoveFileA(b.c_str(), a.c_str()));
  EXPECT_TRUE(DeleteFileA(a.c_str()));
  EXPECT_FALSE(DeleteFileA(a.c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  std::string sub = dir.File("sub");
  // A backslash works as a separator, and one at the end of the name is accepted.
  EXPECT_TRUE(CreateDirectoryA((sub + "\\").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(sub.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  // Only the last folder of a path is created; a missing parent is an error.
  EXPECT_FALSE(CreateDirectoryA(dir.File("x/y").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(DeleteFileA(sub.c_str()));
  EXPECT_TRUE(RemoveDirectoryA(sub.c_str()));

  // The file exists only as long as its handle is open, so closing it is the delete.
  HANDLE h = CreateFileA(dir.File("gone.tmp").c_str(), RW, 0, nullptr, CREATE_NEW,
                         FILE_FLAG_DELETE_ON_CLOSE, 0);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesA(dir.File("gone.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A sweep that opens files unshared and removes them on closing, beside a writer that creates
// them unshared: an open the writer is given always holds the file its name leads to, never one
// the sweep removed between the writer's open and its claim.
TEST(Files, AnOpenGivenIsNeverOfAFileASweepRemoved) {
  TempFolder dir;
  const std::string path = dir.File("new.tmp");
  std::atomic<bool> done{false};
  std::thread sweep([&] {
    while (!done) {
      // Opens only a file that already exists and shares nothing. Closing it removes the file, in
      // competition with the creating open in the loop below.
      const HANDLE h = CreateFileA(path.c_str(), RW, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, 0);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
  });
  int given = 0, lost = 0;
  for (int i = 0; i < 20000; ++i) {
    const HANDLE h = Open(path, RW, 0, CREATE_ALWAYS);
    // Being refused while the sweep holds the file is correct, so such rounds are skipped and not
    // counted as errors.
    if (h == INVALID_HANDLE_VALUE) continue;
    ++given;
    // Checked while the handle is still open: if the name leads nowhere now, the open was given on
    // a file that had already been removed.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) ++lost;
    CloseHandle(h);
  }
  // The thread uses the flag and the path by reference, so it has to be stopped and joined before
  // they go out of scope.
  done = true;
  sweep.join();
  // Without a single successful open the check for lost files would prove nothing.
  EXPECT_GT(given, 0);
  EXPECT_EQ(lost, 0) << "of " << given;
}

// A file other processes replace whole, again and again, by renaming new ones over it opens
// all along: as the old file or as a new one, never refused.
TEST(Files, AFileReplacedByRenamingOpensAsTheOldOrTheNew) {
  TempFolder dir;
  const std::string path = dir.File("layout.dat");
  WriteText(path, "old");
  std::atomic<bool> done{false};
  std::vector<std::thread> replacers;
  for (int k = 0; k < 3; ++k) {
    // Each thread has its own source name, so the threads compete only for the target. The name is
    // captured by value because the string it is built from ends with the loop pass.
    replacers.emplace_back([&, fresh = dir.File(("layout.new" + std::to_string(k)).c_str())] {
      while (!done) {
        const HANDLE h = Open(fresh, W, 0, CREATE_ALWAYS);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
      }
    });
  }
  int refused = 0;
  for (int i = 0; i < 20000; ++i) {
    // Two different files can stand behind the name between one step of the open and the next; the
    // open has to cope with that and not report a failure.
    const HANDLE h = Open(path, R, SR);
    if (h == INVALID_HANDLE_VALUE) ++refused;
    else CloseHandle(h);
  }
  done = true;
  for (std::thread& replacer : replacers) replacer.join();
  EXPECT_EQ(refused, 0);
}

// Returns at most 63 bytes, and an empty string if the file cannot be opened. It shares reading
// and writing, so it also works beside handles that are still open.
std::string ReadText(const std::string& path) {
  HANDLE h = Open(path, R, SRW);
  char text[64] = {};
  DWORD n = 0;
  if (h != INVALID_HANDLE_VALUE) ReadFile(h, text, sizeof text - 1, &n, nullptr);
  CloseHandle(h);
  return std::string(text, n);
}

TEST(Files, ASavesFlushesAndReplaceLeaveItsFilesFree) {
  TempFolder dir;
  // Flushes started while the file is written hold no share of it once its writer closes it.
  std::string path = dir.File("flushed.dat");
  HANDLE h = Open(path, W, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  for (int i = 0; i < 8; ++i) {
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "data", 4, &n, nullptr));
    // Starts a flush without ending the write sequence, so several may still be under way when the
    // handle is closed.
    EXPECT_TRUE(FileStartFlush(h));
  }
  EXPECT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  // Share mode 0 is refused as long as anything else holds the file, so success shows that no
  // flush kept a claim.
  HANDLE alone = Open(path, RW, 0);
  EXPECT_NE(alone, INVALID_HANDLE_VALUE);
  CloseHandle(alone);

  // The replace takes the place of the old file, which a reader open on it still reads; a
  // missing target is moved to, a folder is not replaced.
  std::string target = dir.File("target.dat"), fresh = dir.File("fresh.dat");
  WriteText(target, "old");
  WriteText(fresh, "new");
  // This handle stays on the old file: after the replace the name leads to "new", while the reader
  // still gets "old".
  HANDLE reader = Open(target, R, SRW);
  EXPECT_TRUE(FileReplace(fresh.c_str(), target.c_str()));
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(GetFileAttributesA(fresh.c_str()), INVALID_FILE_ATTRIBUTES);
  char text[8] = {};
  DWORD n = 0;
  EXPECT_TRUE(ReadFile(reader, text, sizeof text, &n, nullptr));
  EXPECT_EQ(std::string(text, n), "old");
  CloseHandle(reader);
  // A private file stays private when it is replaced.
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  WriteText(fresh, "private");
  EXPECT_TRUE(FileReplace(fresh.c_str(), target.c_str()));
  struct stat st;
  // The mask drops the file type and keeps the permission bits. They have to be those of the
  // replaced file and not those of the newly written one.
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  WriteText(fresh, "newer");
  EXPECT_TRUE(FileReplace(fresh.c_str(), dir.File("none.dat").c_str()));
  EXPECT_EQ(ReadText(dir.File("none.dat")), "newer");
  std::string folder = dir.File("folder");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  WriteText(dir.File("folder/inside"), "in");
  WriteText(fresh, "x");
  // A refused replace changes neither side: the folder keeps its content and the new file keeps
  // its name.
  EXPECT_FALSE(FileReplace(fresh.c_str(), folder.c_str()));
  EXPECT_EQ(ReadText(dir.File("folder/inside")), "in");
  EXPECT_EQ(ReadText(fresh), "x");
}

TEST(Files, FindPatterns) {
  TempFolder dir;
  for (const char* name : {"one.SCR", "two.scr", "three.txt", "noext", "a1.scr"}) WriteText(dir.File(name), "x");
  CreateDirectoryA(dir.File("folder.scr").c_str(), nullptr);
  // Matching ignores case, "?" stands for one character, and "*.*" also finds names without a dot.
  // Folders are found like files.
  struct Case {
    const char* pattern;
    std::set<std::string> names;
  } cases[] = {
      {"*.scr", {"one.SCR", "two.scr", "a1.scr", "folder.scr"}},
      {"*.*", {"one.SCR", "two.scr", "three.txt", "noext", "a1.scr", "folder.scr"}},
      {"?1.scr", {"a1.scr"}},
      {"NOEXT", {"noext"}},
      {"t*", {"two.scr", "three.txt"}},
  };
  for (const auto& c : cases) {
    // The pattern is joined on with a backslash while the folder path uses slashes, so mixed
    // separators are covered too.
    std::string pattern = dir.path + "\\" + c.pattern;
    WIN32_FIND_DATAA data;
    std::set<std::string> found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << c.pattern;
    // The first match already comes from FindFirstFileA, so it has to be handled before asking for
    // the next.
    do {
      found.insert(data.cFileName);
      bool isDir = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      EXPECT_EQ(isDir, std::string(data.cFileName) == "folder.scr");
      if (!isDir) {
        EXPECT_EQ(data.nFileSizeLow, 1u);
      }
    } while (FindNextFileA(find, &data));
    // The search ends with FALSE like a failure would; the error code tells the two apart.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    EXPECT_EQ(found, c.names) << c.pattern;
  }
  WIN32_FIND_DATAA data;
  // Nothing matching in an existing folder and a missing folder are told apart by the error.
  EXPECT_EQ(FindFirstFileA(dir.File("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA(dir.File("missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST(Files, TemporaryNamesAreNeverReusedWhileTheirFileExists) {
  TempFolder dir;
  char name[MAX_PATH];
  std::set<std::string> names;
  for (int i = 0; i < 300; i++) {
    // Number 0 asks the call to choose one and to create the file, which reserves the name.
    UINT number = GetTempFileNameA(dir.path.c_str(), "swp", 0, name);
    ASSERT_NE(number, 0u);
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(GetFileAttributesA(name), (DWORD)FILE_ATTRIBUTE_ARCHIVE);  // made, empty
  }
  // Occupy the next numbers by hand: they are skipped, not handed out again.
  UINT last = GetTempFileNameA(dir.path.c_str(), "swp", 0, name);
  while (last > 0xFFF0) last = GetTempFileNameA(dir.path.c_str(), "swp", 0, name);  // clear of the wrap
  // A given number creates nothing, so WriteText has to make the file that occupies the name.
  for (UINT k = 1; k <= 5; k++) {
    char taken[MAX_PATH];
    GetTempFileNameA(dir.path.c_str(), "swp", last + k, taken);
    WriteText(taken, "");
  }
  UINT after = GetTempFileNameA(dir.path.c_str(), "swp", 0, name);
  // last + 1 to last + 5 are taken, so last + 6 is the first free number.
  EXPECT_EQ(after, last + 6);

  // A given number only forms the name.
  EXPECT_EQ(GetTempFileNameA((dir.path + "/").c_str(), "abcdef", 0x1A2B, name), 0x1A2Bu);
  EXPECT_EQ(std::string(name), dir.path + "/abc1A2B.tmp");
  EXPECT_EQ(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);
  // Names that would not fit MAX_PATH fail.
  EXPECT_EQ(GetTempFileNameA(std::string(MAX_PATH - 8, 'd').c_str(), "a", 0, name), 0u);
  EXPECT_EQ(GetTempFileNameA(dir.File("missing").c_str(), "a", 0, name), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST(Files, TempPathFullPathAndBuffers) {
  char buffer[MAX_PATH];
  setenv("TMPDIR", "/var/tmp", 1);
  // On success the length leaves out the closing zero, 9 for "/var/tmp/". If the buffer is too
  // small, the result includes it, hence 10 below.
  EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 9u);
  EXPECT_STREQ(buffer, "/var/tmp/");
  EXPECT_EQ(GetTempPathA(5, buffer), 10u);  // the size needed
  unsetenv("TMPDIR");
  GetTempPathA(MAX_PATH, buffer);
  EXPECT_STREQ(buffer, "/tmp/");

  LPSTR part = nullptr;
  // ".." takes away "b", "." disappears and backslashes become slashes, which leaves "/a/c/d.txt"
  // with 10 characters. The part pointer leads into the buffer, at the file name.
  EXPECT_EQ(GetFullPathNameA("/a/b\\..\\c/./d.txt", MAX_PATH, buffer, &part), 10u);
  EXPECT_STREQ(buffer, "/a/c/d.txt");
  EXPECT_STREQ(part, "d.txt");
  // A path that ends in a separator has no file name, so the part pointer is set to null.
  EXPECT_EQ(GetFullPathNameA("/a/b/", MAX_PATH, buffer, &part), 5u);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(GetFullPathNameA("/a/b/c", 4, buffer, &part), 7u);
  char cwd[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(MAX_PATH, cwd);
  ASSERT_GT(n, 0u);
  GetFullPathNameA("x", MAX_PATH, buffer, nullptr);
  // In the root folder the current directory is "/" alone and already ends in the separator, so no
  // second one may be added.
  EXPECT_EQ(std::string(buffer), std::string(cwd) + (n > 1 ? "/x" : "x"));

  char exe[MAX_PATH];
  DWORD length = GetModuleFileNameA(0, exe, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(PathFileName(exe)), "test_platform_kernel");
  // A buffer of exactly the path's length has no room for the closing zero.
  EXPECT_EQ(GetModuleFileNameA(0, exe, length), 0u);  // never a cut path
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

TEST(Files, FreeSpaceHookAndCounts) {
  TempFolder dir;
  ULARGE_INTEGER avail, total, totalFree;
  ASSERT_TRUE(GetDiskFreeSpaceExA(dir.path.c_str(), &avail, &total, &totalFree));
  EXPECT_GT(total.QuadPart, 0u);

  std::string sub = dir.File("swap");
  CreateDirectoryA(sub.c_str(), nullptr);
  // The value holds for the folder and whatever lies below it, and the innermost hooked folder
  // decides. The path asked for below need not exist.
  FileSetFreeSpace(sub.c_str(), 5000000000ll);  // above 32 bits
  FileSetFreeSpace(dir.path.c_str(), 123456789);
  ASSERT_TRUE(GetDiskFreeSpaceExA((sub + "/deeper").c_str(), &avail, &total, &totalFree));
  EXPECT_EQ(avail.QuadPart, 5000000000ull);
  DWORD spc, bps, freeClusters, clusters;
  ASSERT_TRUE(GetDiskFreeSpaceA((sub + "\\").c_str(), &spc, &bps, &freeClusters, &clusters));
  // This call counts whole clusters, so the free space is rounded down: 5000000000 becomes
  // 4999999488. The cast keeps the product from overflowing 32 bits.
  EXPECT_EQ((uint64_t)spc * bps * freeClusters, 5000000000ull / 4096 * 4096);
  ASSERT_TRUE(GetDiskFreeSpaceExA(dir.path.c_str(), &avail, nullptr, nullptr));
  EXPECT_EQ(avail.QuadPart, 123456789u);
  // A folder whose name only starts like a hooked one is not below it.
  CreateDirectoryA((dir.path + "x").c_str(), nullptr);
  ASSERT_TRUE(GetDiskFreeSpaceExA((dir.path + "x").c_str(), &avail, nullptr, nullptr));
  EXPECT_NE(avail.QuadPart, 123456789u);
  RemoveDirectoryA((dir.path + "x").c_str());
  // -1 removes only this folder's value, after which the one set for its parent applies again.
  FileSetFreeSpace(sub.c_str(), -1);
  ASSERT_TRUE(GetDiskFreeSpaceExA(sub.c_str(), &avail, nullptr, nullptr));
  EXPECT_EQ(avail.QuadPart, 123456789u);
  // Has to come before the last check, because the missing folder lies below a hooked one and
  // would get that value.
  FileClearFreeSpace();
  EXPECT_FALSE(GetDiskFreeSpaceExA(dir.File("missing").c_str(), &avail, nullptr, nullptr));
}

TEST(Files, SixteenBitCalls) {
  TempFolder dir;
  std::string path = dir.File("old.dat");
  OFSTRUCT info;
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, (WORD)ERROR_FILE_NOT_FOUND);
  HFILE f = OpenFile(path.c_str(), &info, OF_CREATE | OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_STREQ(info.szPathName, path.c_str());
  EXPECT_EQ(_lwrite(f, "hello", 5), 5u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_GT(OpenFile(path.c_str(), &info, OF_EXIST), 0);

  f = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  // The open handle denies writing to others, and the older calls follow the same sharing rules.
  EXPECT_EQ(_lopen(path.c_str(), OF_WRITE), HFILE_ERROR);  // writing is denied
  EXPECT_EQ(_llseek(f, 1, FILE_BEGIN), 1);
  char buffer[8] = {};
  // Starting at 1, four of the five bytes are left, although eight were asked for.
  EXPECT_EQ(_lread(f, buffer, 8), 4u);
  EXPECT_STREQ(buffer, "ello");
  EXPECT_EQ(_llseek(f, 0, FILE_END), 5);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);

  f = _lcreat(path.c_str(), 0);
  // The end is at 0, so creating over an existing file emptied it.
  EXPECT_EQ(_llseek(f, 0, FILE_END), 0);  // truncated
  _lclose(f);
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_DELETE), 1);
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
  // The path field of OFSTRUCT holds 128 bytes, so this name alone is already too long for it.
  std::string longPath = dir.path + "/" + std::string(130, 'n');
  EXPECT_EQ(OpenFile(longPath.c_str(), &info, OF_EXIST), HFILE_ERROR);  // does not fit the record
  EXPECT_EQ(info.nErrCode, (WORD)ERROR_FILENAME_EXCED_RANGE);
}

}  // namespace
