/*
 * Carries Win32-style file calls over to POSIX: names pass through PathToHost, failures are
 * reported through the last-error value, and open files and searches live behind typed handles.
 * CreateFileA is the centre: it opens, claims sharing through locks on the file, and only then
 * cuts old contents and hands out a handle, which the reading, writing and seeking calls resolve
 * again through FileOf. The _l calls and OpenFile are layers over these. Two process-wide hooks, a
 * write budget and free-space figures per folder, make calls behave as if a disk were full.
 */
#include "platform/kernel/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/base/tick.h"
#include "platform/kernel/file_finish.h"

namespace {

// Owns fd. The requested access is kept because the descriptor may allow more: a write-only
// request is normally opened O_RDWR, so ReadFile must refuse by this field. The path serves the
// unlink on closing.
struct FileObject {
  int fd;
  DWORD access;
  bool deleteOnClose;
  std::string path;
};

// A snapshot of the matching names taken when the search starts; next is the index of the first
// name not yet tried.
struct FindObject {
  std::string folder;
  std::vector<std::string> names;
  size_t next;
};

// ---- Sharing between opens ----
//
// Each open holds shared locks (open file description locks, which also separate opens
// within one process) on marker bytes far past any data: one per access it has and one per
// access it denies. A new open looks for markers that conflict with it.
constexpr off_t MARK_BASE = LLONG_MAX - 16;
// The HAS markers follow from the access asked for, the DENY markers from the share bits left out.
// MARK_BASE stops short of the largest offset so that start plus length still fits off_t.
constexpr off_t MARK_HAS_READ = MARK_BASE;
constexpr off_t MARK_HAS_WRITE = MARK_BASE + 1;
constexpr off_t MARK_DENY_READ = MARK_BASE + 2;
constexpr off_t MARK_DENY_WRITE = MARK_BASE + 3;

// 1 when another open holds the marker, 0 when none does, -1 when the file system keeps no
// such locks.
int MarkerHeld(int fd, off_t marker) {
  // Asks whether a write lock could be placed, since that conflicts even with the read locks
  // HoldMarker takes. Nothing is locked, and locks of this same open are not reported. The zeroed
  // structure matters: these commands require l_pid to be 0.
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = marker;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return -1;
  return lock.l_type != F_UNLCK;
}

// Takes a read lock, so that any number of opens can hold the same marker together. The lock
// belongs to the open file description and goes when its last descriptor closes.
bool HoldMarker(int fd, off_t marker) {
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = marker;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Tests both directions: what others deny against the access wanted here, and what others have
// against what is denied here. If an earlier open did not share writing, its MARK_DENY_WRITE makes
// a new GENERIC_WRITE open conflict. An answer of -1 counts as no conflict.
bool SharingConflict(int fd, DWORD access, DWORD share) {
  bool conflict = false;
  if (access & GENERIC_READ) conflict |= MarkerHeld(fd, MARK_DENY_READ) == 1;
  if (access & GENERIC_WRITE) conflict |= MarkerHeld(fd, MARK_DENY_WRITE) == 1;
  if (!(share & FILE_SHARE_READ)) conflict |= MarkerHeld(fd, MARK_HAS_READ) == 1;
  if (!(share & FILE_SHARE_WRITE)) conflict |= MarkerHeld(fd, MARK_HAS_WRITE) == 1;
  return conflict;
}

// Takes the markers of an open; false when another open conflicts. The check runs again once
// the markers are held, so two opens racing each other never both succeed.
bool ClaimSharing(int fd, DWORD access, DWORD share) {
  // Checking before locking lets a refused open leave without markers that could make a third open
  // fail meanwhile.
  if (SharingConflict(fd, access, share)) return false;
  bool held = true;
  if (access & GENERIC_READ) held &= HoldMarker(fd, MARK_HAS_READ);
  if (access & GENERIC_WRITE) held &= HoldMarker(fd, MARK_HAS_WRITE);
  if (!(share & FILE_SHARE_READ)) held &= HoldMarker(fd, MARK_DENY_READ);
  if (!(share & FILE_SHARE_WRITE)) held &= HoldMarker(fd, MARK_DENY_WRITE);
  if (!held) return true;  // a file system without these locks: no sharing rules
  // On a conflict the markers stay in place until the caller closes fd. Two racing opens may both
  // be refused here.
  return !SharingConflict(fd, access, share);
}

// ---- Hooks ----

std::atomic<int64_t> g_writeLimit{-1};

std::mutex g_freeSpaceLock;
// Full folder path, without a closing slash except for the root, to the free bytes to report.
// Guarded by g_freeSpaceLock.
std::map<std::string, int64_t> g_freeSpace;

// ---- Helpers ----

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The pointer is borrowed: CloseFile deletes the object, so it must not be used after the handle
// is closed.
FileObject* FileOf(HANDLE handle) { return (FileObject*)HandleGet(handle, HK_FILE); }

BOOL CloseFile(void* object) {
  FileObject* file = (FileObject*)object;
  // The name goes before the descriptor closes and drops the markers. A racing open therefore
  // meets either the markers or a missing name, and CreateFileA checks for both.
  if (file->deleteOnClose) unlink(file->path.c_str());
  close(file->fd);
  delete file;
  return TRUE;
}

BOOL CloseFind(void* object) {
  delete (FindObject*)object;
  return TRUE;
}

// Called by both functions that create these handles, before they allocate one, so that
// CloseHandle can find the closers.
void RegisterClosers() {
  static std::once_flag once;
  std::call_once(once, [] {
    HandleSetCloser(HK_FILE, CloseFile);
    HandleSetCloser(HK_FIND, CloseFind);
  });
}

// Opens `path` with `flags`; on a missing file for `createIfMissing` makes it exclusively, so
// that `created` tells whether this call made it.
int OpenOrCreate(const std::string& path, int flags, bool createIfMissing, mode_t mode,
                 bool* created) {
  *created = false;
  // Between the two opens another process may create the file, which gives EEXIST, or remove it
  // again, so the pair is retried. The limit keeps a file that comes and goes from holding the
  // caller for ever; errno is then EEXIST.
  for (int attempt = 0; attempt < 8; attempt++) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT || !createIfMissing) return fd;
    fd = open(path.c_str(), flags | O_CLOEXEC | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
      *created = true;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The write of `bytes` with the write-limit hook; a full disk ends it short.
BOOL WriteBytes(FileObject* file, const char* data, DWORD bytes, off_t offset, DWORD* written) {
  *written = 0;
  DWORD allowed = bytes;
  // Reserves part of the shared budget before writing, so that parallel writers cannot spend the
  // same bytes. A failed exchange reloads limit and tries again; a negative limit skips the loop.
  // With 100 left and 300 asked, allowed becomes 100 and the budget 0.
  int64_t limit = g_writeLimit.load();
  while (limit >= 0) {
    int64_t take = limit < (int64_t)bytes ? limit : (int64_t)bytes;
    if (g_writeLimit.compare_exchange_weak(limit, limit - take)) {
      allowed = (DWORD)take;
      break;
    }
  }
  DWORD done = 0;
  int err = 0;
  while (done < allowed) {
    // A negative offset means the file pointer, which write advances; pwrite leaves it alone.
    ssize_t n = offset >= 0 ? pwrite(file->fd, data + done, allowed - done, offset + done)
                            : write(file->fd, data + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that makes no progress counts as a full disk, otherwise the loop would not end.
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += (DWORD)n;
  }
  // Stopping at the budget looks like a full disk, unless a real error came first.
  if (done < bytes && allowed < bytes && !err) err = ENOSPC;
  *written = done;
  if (!err) return TRUE;
  SetLastError(LastErrorFromErrno(err));
  // A disk that fills partway is a success with a short count, though the last error is set. In
  // the example of 100 out of 300 the call returns TRUE with 100 written, and the next one writes
  // nothing and returns FALSE.
  if (err == ENOSPC || err == EFBIG || err == EDQUOT) return done > 0;
  return FALSE;
}

// Matches without regard to case, in one pass with a single point of return. Only the latest star
// need be reconsidered, since an earlier one gains nothing by taking more. For "*ab" and "aab",
// the star first takes nothing, "b" fails against the second "a", and the retry with the star
// taking one character succeeds.
bool MatchName(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    // Tested before the literal comparison, so a star in the pattern is a wildcard even when the
    // name has a star there.
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern && CharFoldCase(*pattern) == CharFoldCase(*name))) {
      pattern++;
      name++;
    } else if (star) {
      // Lets the latest star take one more character and matches the rest of the pattern afresh.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') pattern++;
  return *pattern == 0;
}

FILETIME ToFileTime(const struct timespec& t) {
  // 100-ns units from 1601 to 1970.
  uint64_t value = ((uint64_t)t.tv_sec + 11644473600ull) * 10000000ull + (uint64_t)t.tv_nsec / 100;
  // The value is split into halves: the first cast keeps the low 32 bits. The start of 1970 itself
  // is 116444736000000000.
  return FILETIME{(DWORD)value, (DWORD)(value >> 32)};
}

DWORD AttributesOf(const std::string& name, const struct stat& st) {
  // A directory gets this attribute alone, so it is never reported as read-only or hidden.
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  // Looks at the owner's write bit, not at whether this process may write the file.
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  const char* base = PathFileName(name.c_str());
  if (base[0] == '.' && strcmp(base, ".") && strcmp(base, "..")) attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

// False when the name can no longer be examined. stat follows symbolic links, so a link is
// described by its target and one that leads nowhere counts as gone.
bool FillFindData(const FindObject& find, const std::string& name, WIN32_FIND_DATAA* data) {
  struct stat st;
  if (stat((find.folder + "/" + name).c_str(), &st) != 0) return false;
  memset(data, 0, sizeof(*data));
  data->dwFileAttributes = AttributesOf(name, st);
  // struct stat has no creation time, so the time of the last status change is given instead.
  data->ftCreationTime = ToFileTime(st.st_ctim);
  data->ftLastAccessTime = ToFileTime(st.st_atim);
  data->ftLastWriteTime = ToFileTime(st.st_mtim);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : (uint64_t)st.st_size;
  data->nFileSizeHigh = (DWORD)(size >> 32);
  data->nFileSizeLow = (DWORD)size;
  // Fits cFileName because FindFirstFileA leaves out names of MAX_PATH or more characters.
  memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}

// Reports the next name of a search that still exists.
bool NextFound(FindObject& find, WIN32_FIND_DATAA* data) {
  // The index moves on before the outcome is known, so a name that has vanished is passed over
  // once and not tried again.
  while (find.next < find.names.size())
    if (FillFindData(find, find.names[find.next++], data)) return true;
  return false;
}

// An absolute, normalised form of a path: '.' and '..' resolved, '/' separators, a closing
// separator kept.
std::string FullPath(LPCSTR name) {
  // Works on the text alone: the path need not exist, and symbolic links are not followed. Empty
  // only when the current directory cannot be read. As an example, "/a/./b/../c/" leaves the parts
  // a and c and gives "/a/c/".
  std::string path = PathToHost(name);
  if (path.empty() || path[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd))) return std::string();
    path = std::string(cwd) + "/" + path;
  }
  bool closing = path.back() == '/';
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      // Going up from the root stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const auto& part : parts) full += "/" + part;
  // One test covers both cases, so the root comes out as a single slash.
  if (full.empty() || closing) full += "/";
  return full;
}

// Copies a text into a caller's buffer: its length, or the size needed with the terminator.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer) {
  // The buffer is untouched when it is too small. "/tmp/" with size 5 returns 6; with size 6 it is
  // copied and 5 is returned. A result larger than the text's length thus tells the caller nothing
  // was copied.
  if (text.size() + 1 > size) return (DWORD)text.size() + 1;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return (DWORD)text.size();
}

// The longest hooked folder containing the path wins. With hooks on "/data" and "/data/logs",
// "/data/logs/x" takes the second, while "/database" takes neither, because a slash must follow
// the folder's name.
bool HookedFreeSpace(const std::string& path, int64_t* bytes) {
  std::lock_guard<std::mutex> guard(g_freeSpaceLock);
  size_t best = 0;
  bool found = false;
  for (const auto& entry : g_freeSpace) {
    const std::string& folder = entry.first;
    bool within = path.compare(0, folder.size(), folder) == 0 &&
                  (path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/');
    if (within && folder.size() >= best) {
      best = folder.size();
      *bytes = entry.second;
      found = true;
    }
  }
  return found;
}

// Free bytes for the caller, total bytes and all free bytes of the file system of `folder`.
bool FreeSpace(LPCSTR folder, uint64_t* available, uint64_t* total, uint64_t* totalFree) {
  std::string path = FullPath(folder && *folder ? folder : ".");
  if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  int64_t hooked;
  bool isHooked = HookedFreeSpace(path, &hooked);
  struct statvfs vfs;
  // A failure here is tolerated when a hook covers the path, so hooks also work for folders that
  // do not exist.
  bool real = statvfs(path.c_str(), &vfs) == 0;
  if (!real && !isHooked) {
    SetLastErrorFromErrno();
    return false;
  }
  // The block counts of statvfs are in units of f_frsize. Of the two free counts, f_bavail leaves
  // out blocks reserved for privileged users.
  uint64_t unit = real ? (uint64_t)vfs.f_frsize : 0;
  *available = real ? (uint64_t)vfs.f_bavail * unit : 0;
  *totalFree = real ? (uint64_t)vfs.f_bfree * unit : 0;
  *total = real ? (uint64_t)vfs.f_blocks * unit : 0;
  if (isHooked) {
    *available = *totalFree = (uint64_t)hooked;
    // Keeps the total from falling below the hooked free space.
    if (*total < (uint64_t)hooked) *total = (uint64_t)hooked;
  }
  return true;
}

}  // namespace

// Lends the descriptor: the file object still owns and closes it, so a caller that needs it longer
// must duplicate it, as CreateFileMappingA does.
int FileDescriptorOf(HANDLE handle) {
  FileObject* file = FileOf(handle);
  return file ? file->fd : -1;
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  RegisterClosers();
  if (!name || !*name || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Cutting a file needs a descriptor open for writing.
  if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = PathToHost(name);
  // Writing alone also asks for O_RDWR, because the read locks of HoldMarker need a readable
  // descriptor.
  int flags = (access & GENERIC_WRITE) ? O_RDWR : O_RDONLY;
  // Applies only to a file made here and is further reduced by the umask. A new 0444 file can
  // still be written through the descriptor that created it.
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  bool created = false;
  int fd;
  // O_EXCL makes the test for an existing file and the creation one step.
  if (disposition == CREATE_NEW) {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_CREAT | O_EXCL, mode);
    created = fd >= 0;
  } else {
    bool create = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    fd = OpenOrCreate(path, flags, create, mode, &created);
    // A file that may be written but not read is still opened for writing alone.
    if (fd < 0 && errno == EACCES && flags == O_RDWR && !(access & GENERIC_READ))
      fd = OpenOrCreate(path, O_WRONLY, create, mode, &created);
  }
  if (fd < 0) {
    // Saved at once, since the stat below may change errno.
    int err = errno;
    DWORD error = LastErrorFromErrno(err);
    if (err == EEXIST) error = ERROR_FILE_EXISTS;
    // A missing file in a missing folder is a missing path.
    size_t slash = path.rfind('/');
    struct stat parent;
    if (err == ENOENT && slash != std::string::npos && slash > 0 &&
        stat(path.substr(0, slash).c_str(), &parent) != 0)
      error = ERROR_PATH_NOT_FOUND;
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // Opening a directory for reading succeeds on the host, so it has to be refused here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Another open that held the file between this one's open and its claim may have removed it
  // on closing (a delete-on-close sweep of new files): then the name leads nowhere, and this
  // open fails as one the other open's sharing refused. A name that leads to another file was
  // replaced whole after the open (a new file renamed over it); this open keeps the file it
  // opened, as an open just before the replacement would.
  struct stat named;
  if (!ClaimSharing(fd, access, share) || stat(path.c_str(), &named) != 0) {
    close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  // Cut the old contents only once the sharing rules allowed this open.
  bool existed = !created;
  if (existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && ftruncate(fd, 0) != 0) {
    // Read before close, which could overwrite errno.
    SetLastErrorFromErrno();
    close(fd);
    return INVALID_HANDLE_VALUE;
  }
  FileObject* file = new FileObject{fd, access, (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0, path};
  HANDLE handle = HandleAlloc(HK_FILE, file);
  if (!handle) {
    close(fd);
    delete file;
    return INVALID_HANDLE_VALUE;
  }
  // A successful open also sets the last error: this is how a caller learns whether CREATE_ALWAYS
  // or OPEN_ALWAYS found a file.
  bool reportExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (bytesRead) *bytesRead = 0;
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
  // With an overlapped structure the read is at that offset and the file pointer stays put;
  // OffsetHigh 1 with Offset 0 is 4294967296. Without one, -1 selects the file pointer.
  off_t offset = overlapped ? (off_t)(((uint64_t)overlapped->OffsetHigh << 32) | overlapped->Offset) : -1;
  DWORD done = 0;
  // Goes on after short reads until the request is filled or the file ends. Reaching the end is a
  // success with a smaller count, possibly 0.
  while (done < bytes) {
    ssize_t n = offset >= 0 ? pread(file->fd, (char*)buffer + done, bytes - done, offset + done)
                            : read(file->fd, (char*)buffer + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastErrorFromErrno();
      if (bytesRead) *bytesRead = done;
      return FALSE;
    }
    if (n == 0) break;
    done += (DWORD)n;
  }
  if (bytesRead) *bytesRead = done;
  if (overlapped) overlapped->InternalHigh = done;
  return TRUE;
}

// TRUE does not mean that everything was written: WriteBytes accepts a partial write to a full
// disk, so callers must compare the count.
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytes, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  DWORD written = 0;
  if (bytesWritten) *bytesWritten = 0;
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  off_t offset = overlapped ? (off_t)(((uint64_t)overlapped->OffsetHigh << 32) | overlapped->Offset) : -1;
  BOOL ok = WriteBytes(file, (const char*)buffer, bytes, offset, &written);
  if (bytesWritten) *bytesWritten = written;
  if (overlapped) overlapped->InternalHigh = written;
  return ok;
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* position, DWORD method) {
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) return Fail(ERROR_INVALID_PARAMETER);
  // The base is found first so that a target before the start gets its own error: from position
  // 100, a distance of -150 gives -50 and ERROR_NEGATIVE_SEEK.
  off_t base = whence == SEEK_SET ? 0 : lseek(file->fd, 0, whence);
  if (base < 0 || (distance.QuadPart < 0 && base + distance.QuadPart < 0)) return Fail(ERROR_NEGATIVE_SEEK);
  off_t at = lseek(file->fd, base + distance.QuadPart, SEEK_SET);
  if (at < 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  if (position) position->QuadPart = at;
  // Clears the last error because the callers with 32-bit results need it to tell a position of
  // 0xFFFFFFFF from failure.
  SetLastError(NO_ERROR);
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
  LARGE_INTEGER move;
  // With a high part the two halves form one signed number: high -1 and low 0xFFFFFFF6 are -10.
  // Without it the low part alone is signed.
  move.QuadPart = distanceHigh ? (LONGLONG)(((uint64_t)(uint32_t)*distanceHigh << 32) | (uint32_t)distance)
                               : (LONGLONG)distance;
  LARGE_INTEGER before = {}, at;
  // Remembers the position, in case the move must be undone below.
  if (!distanceHigh && !SetFilePointerEx(handle, LARGE_INTEGER{}, &before, FILE_CURRENT)) return INVALID_SET_FILE_POINTER;
  if (!SetFilePointerEx(handle, move, &at, method)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) {
    *distanceHigh = at.HighPart;
  } else if (at.QuadPart > 0xFFFFFFFFll) {
    // Without a high part the position must fit 32 bits; the pointer stays where it was.
    SetFilePointerEx(handle, before, nullptr, FILE_BEGIN);
    // Must follow the restoring seek, which sets NO_ERROR itself.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  return at.LowPart;
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) {
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  struct stat st;
  if (fstat(file->fd, &st) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  size->QuadPart = st.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = (DWORD)size.HighPart;
  // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so only the last error separates such a
  // size from a failure.
  SetLastError(NO_ERROR);
  return size.LowPart;
}

BOOL SetEndOfFile(HANDLE handle) {
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  // The file is cut or extended to the file pointer, so callers seek first. An extended part reads
  // as zeros, and the pointer does not move.
  off_t at = lseek(file->fd, 0, SEEK_CUR);
  if (at < 0 || ftruncate(file->fd, at) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  // EINVAL means the descriptor is of a kind that cannot be synchronised; that counts as success.
  if (fsync(file->fd) != 0 && errno != EINVAL) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

// Only requests the write-back and returns. TRUE does not say that the data has reached the disk;
// FlushFileBuffers waits for that.
BOOL FileStartFlush(HANDLE handle) {
  FileObject* file = FileOf(handle);
  if (!file) return FALSE;
  FileFinishStartFlush(file->fd);
  return TRUE;
}

BOOL DeleteFileA(LPCSTR name) {
  if (unlink(PathToHost(name).c_str()) != 0) {
    // Linux answers EISDIR when asked to unlink a directory.
    SetLastError(errno == EISDIR ? ERROR_ACCESS_DENIED : LastErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

namespace {

// Copies a file to a new file (which must not exist) and removes the old one: a move between
// file systems.
BOOL CopyAndRemove(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  struct stat st;
  fstat(in, &st);
  // O_EXCL keeps the rule that a move without replacement never overwrites. The old file's
  // permission bits are carried over, less the umask.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : LastErrorFromErrno(errno));
    close(in);
    return FALSE;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // A write may take only part of the block, so the rest is offered again from where it stopped.
    for (ssize_t done = 0; done < n && ok;) {
      ssize_t w = write(out, buffer + done, (size_t)(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
    if (!ok) break;
  }
  // Must come before the closes, which may change errno.
  if (!ok) SetLastErrorFromErrno();
  close(in);
  // Some file systems report a failed write only on closing. The source is removed only after this
  // succeeds; otherwise the copy goes and the source stays.
  if (close(out) != 0) ok = false;
  if (!ok) {
    unlink(to.c_str());
    return FALSE;
  }
  unlink(from.c_str());
  return TRUE;
}

}  // namespace

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  std::string source = PathToHost(from), target = PathToHost(to);
  // rename puts the new file in place in one step, so the target name never goes missing in
  // between.
  if (flags & MOVEFILE_REPLACE_EXISTING) {
    if (rename(source.c_str(), target.c_str()) == 0) return TRUE;
    SetLastErrorFromErrno();
    return FALSE;
  }
  // The kernel checks for an existing target and moves in one step; a separate check would leave a
  // gap for another process.
  if (syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), 1u /* RENAME_NOREPLACE */) == 0)
    return TRUE;
  // link also refuses an existing target, so the no-replace rule holds here too. If it fails, the
  // error reported below is its own.
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the no-replace rename: link, then unlink (files only).
    if (link(source.c_str(), target.c_str()) == 0) {
      unlink(source.c_str());
      return TRUE;
    }
  }
  SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : LastErrorFromErrno(errno));
  return FALSE;
}

BOOL FileReplace(LPCSTR from, LPCSTR to) {
  // The replaced file stays referred to across the move, so that the move does not free its
  // storage; the reference then goes on the finishing thread.
  const int held = open(PathToHost(to).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  // The new file keeps the access the old one had: a private file stays private.
  struct stat old;
  // Done before the move, so that the new file never stands under the final name with wider
  // access. O_NOFOLLOW makes held refer to a symbolic link itself, which the regular-file test
  // then leaves out.
  if (held >= 0 && fstat(held, &old) == 0 && S_ISREG(old.st_mode))
    chmod(PathToHost(from).c_str(), old.st_mode & 07777);
  const BOOL moved = MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
  // Hands the descriptor over; it must not be used or closed here afterwards. When there was no
  // old file, held is negative and this is a plain move.
  if (held >= 0) FileFinishClose(held);
  return moved;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) {
  if (MoveFileExA(from, to, 0)) return TRUE;
  // Only a move between file systems falls through to copying; other failures are final.
  if (GetLastError() != ERROR_NOT_SAME_DEVICE) return FALSE;
  struct stat st;
  std::string source = PathToHost(from);
  // Directories and special files are not copied, and the error from the failed move stands.
  if (stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
  return CopyAndRemove(source, PathToHost(to));
}

DWORD GetFileAttributesA(LPCSTR name) {
  // Closing slashes are dropped so that a file named with one is still found and AttributesOf sees
  // its last name part. The root keeps its slash.
  std::string path = PathToHost(name);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(path, st);
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (mkdir(PathToHost(path).c_str(), 0777) != 0) {
    // For mkdir a missing entry is a missing parent folder, hence the path error.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
  if (rmdir(PathToHost(path).c_str()) != 0) {
    SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : LastErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) {
    SetLastErrorFromErrno();
    return 0;
  }
  return CopyOut(cwd, size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (chdir(PathToHost(path).c_str()) != 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  RegisterClosers();
  std::string path = PathToHost(pattern);
  size_t slash = path.rfind('/');
  // "/a/b*.txt" splits into "/a" and "b*.txt", "*.c" searches ".", and "/x" searches "/".
  // Wildcards work only in the last part; the folder is taken literally.
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // By Windows custom this pattern means every name, while MatchName would insist on a dot.
  if (name == "*.*") name = "*";
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  FindObject* find = new FindObject{folder, {}, 0};
  // The names are all gathered now, so the directory need not stay open and files added later do
  // not appear in this search.
  while (dirent* entry = readdir(dir)) {
    const char* entryName = entry->d_name;
    if (!strcmp(entryName, ".") || !strcmp(entryName, "..")) continue;
    // A name that does not fit the record is left out rather than cut.
    if (strlen(entryName) >= MAX_PATH) continue;
    if (MatchName(name.c_str(), entryName)) find->names.push_back(entryName);
  }
  closedir(dir);
  // The first result is filled in before a handle is made, so a search that finds nothing leaves
  // no handle to close.
  if (!NextFound(*find, data)) {
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = HandleAlloc(HK_FIND, find);
  if (!handle) {
    delete find;
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data) {
  FindObject* find = (FindObject*)HandleGet(handle, HK_FIND);
  if (!find) return FALSE;
  // The normal end of a search, not a fault; the handle still has to be closed.
  if (!NextFound(*find, data)) return Fail(ERROR_NO_MORE_FILES);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // HandleFree gives the object back, and it is deleted here.
  FindObject* find = (FindObject*)HandleFree(handle, HK_FIND);
  if (!find) return FALSE;
  delete find;
  return TRUE;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  const char* tmp = getenv("TMPDIR");
  std::string path = tmp && *tmp ? tmp : "/tmp";
  // The closing slash lets callers append a file name directly.
  if (path.back() != '/') path += '/';
  return CopyOut(path, size, buffer);
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name) {
  static std::atomic<UINT> next{0};
  std::string folder = PathToHost(path);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Only the first three characters of the prefix count.
  std::string stem = folder + std::string(prefix ? prefix : "").substr(0, 3);
  // Folder "/tmp/", prefix "abcd" and number 0x1F give "/tmp/abc001F.tmp".
  auto nameFor = [&](UINT number) {
    char digits[8];
    snprintf(digits, sizeof(digits), "%04X", number & 0xFFFF);
    return stem + digits + ".tmp";
  };
  // Every number is printed as four digits, so checking the length for 0 covers them all.
  if (nameFor(0).size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  // A number chosen by the caller only forms a name: no file is created, and an existing one is
  // not noticed.
  if (unique) {
    std::string result = nameFor(unique);
    memcpy(name, result.c_str(), result.size() + 1);
    return unique & 0xFFFF;
  }
  // Numbers run on from a start that differs between processes; every candidate is created
  // exclusively, so a name whose file exists is skipped.
  UINT expected = 0;
  // Sets the start only while the counter is still 0, so later calls and other threads carry on
  // from it. The multiplication spreads neighbouring process ids apart.
  next.compare_exchange_strong(expected, ((UINT)getpid() * 2654435761u ^ GetTickCount()) & 0xFFFF);
  for (int attempt = 0; attempt < 0xFFFF; attempt++) {
    UINT number = next.fetch_add(1) & 0xFFFF;
    // Zero is this function's failure result, so it cannot serve as a number.
    if (number == 0) continue;
    std::string candidate = nameFor(number);
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // The empty file stays behind to keep the name taken.
      close(fd);
      memcpy(name, candidate.c_str(), candidate.size() + 1);
      return number;
    }
    if (errno != EEXIST) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters) {
  uint64_t available, total, totalFree;
  if (!FreeSpace(root, &available, &total, &totalFree)) return FALSE;
  // A fixed cluster of 8 sectors of 512 bytes, whatever the file system uses. Counts are capped
  // rather than wrapped: 16 TB or more of space reports 0xFFFFFFFF clusters.
  const uint64_t cluster = 4096;
  auto clusters = [&](uint64_t bytes) { return (DWORD)(bytes / cluster > 0xFFFFFFFFu ? 0xFFFFFFFFu : bytes / cluster); };
  if (sectorsPerCluster) *sectorsPerCluster = 8;
  if (bytesPerSector) *bytesPerSector = 512;
  if (freeClusters) *freeClusters = clusters(available);
  if (totalClusters) *totalClusters = clusters(total);
  return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR folder, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree) {
  uint64_t available, all, allFree;
  if (!FreeSpace(folder, &available, &all, &allFree)) return FALSE;
  if (freeToCaller) freeToCaller->QuadPart = available;
  if (total) total->QuadPart = all;
  if (totalFree) totalFree->QuadPart = allFree;
  return TRUE;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = FullPath(name);
  if (full.empty()) {
    SetLastErrorFromErrno();
    return 0;
  }
  DWORD length = CopyOut(full, size, buffer);
  // Only a copied text has this length, because a short buffer yields one more. The part after the
  // last slash is then found in the caller's buffer; a path ending in a slash has none.
  if (length == full.size() && filePart) {
    char* part = buffer + full.rfind('/') + 1;
    *filePart = *part ? part : nullptr;
  }
  return length;
}

// ---- 16-bit-style calls ----

namespace {

// These modes name what others are denied, while CreateFileA wants what they are allowed: denying
// writes therefore becomes sharing reads. Values not listed share both.
DWORD ShareOfMode(int mode) {
  switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE: return 0;
    case OF_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

DWORD AccessOfMode(int mode) {
  // The low two bits hold the access; anything but the two writing modes means reading.
  switch (mode & 3) {
    case OF_WRITE: return GENERIC_WRITE;
    case OF_READWRITE: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

// Going through an unsigned type keeps a value with its top bit set from being sign-extended.
HANDLE HandleOfHfile(HFILE file) { return (HANDLE)(uint32_t)file; }

HFILE HfileOf(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? HFILE_ERROR : (HFILE)handle; }

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
  return HfileOf(CreateFileA(path, AccessOfMode(mode), ShareOfMode(mode), nullptr, OPEN_EXISTING, 0, 0));
}

HFILE _lcreat(LPCSTR path, int attributes) {
  // The read-only attribute marks a newly made file but does not stop writing through the handle
  // returned here.
  DWORD flags = (attributes & 1) ? FILE_ATTRIBUTE_READONLY : 0;
  return HfileOf(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, CREATE_ALWAYS, flags, 0));
}

UINT _lread(HFILE file, LPVOID buffer, UINT bytes) {
  DWORD done = 0;
  if (!ReadFile(HandleOfHfile(file), buffer, bytes, &done, nullptr)) return (UINT)HFILE_ERROR;
  return done;
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes) {
  DWORD done = 0;
  if (!WriteFile(HandleOfHfile(file), buffer, bytes, &done, nullptr)) {
    DWORD error = GetLastError();
    // On a full disk the count is returned instead of an error. It is 0 here, because WriteBytes
    // reports a partial write as success.
    return error == ERROR_DISK_FULL ? done : (UINT)HFILE_ERROR;
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  DWORD at = SetFilePointer(HandleOfHfile(file), offset, nullptr, (DWORD)origin);
  // 0xFFFFFFFF is also a valid position, so the last error decides.
  if (at == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return HFILE_ERROR;
  return (LONG)at;
}

HFILE _lclose(HFILE file) {
  HANDLE handle = HandleOfHfile(file);
  // Checked first so that a handle of another kind is refused and not closed by mistake.
  if (HandleKindOf(handle) != HK_FILE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HFILE_ERROR;
  }
  return CloseHandle(handle) ? 0 : HFILE_ERROR;
}

HFILE OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style) {
  memset(info, 0, sizeof(*info));
  info->cBytes = sizeof(OFSTRUCT);
  // Puts the error both in the last error and in the caller's record, where it is cut to 16 bits.
  auto fail = [&](DWORD error) {
    SetLastError(error);
    info->nErrCode = (WORD)error;
    return HFILE_ERROR;
  };
  std::string full = FullPath(path);
  // The full path must fit szPathName with its terminator. An empty one means the current
  // directory could not be read.
  if (full.empty() || full.size() >= OFS_MAXPATHNAME) return fail(ERROR_FILENAME_EXCED_RANGE);
  memcpy(info->szPathName, full.c_str(), full.size() + 1);
  info->fFixedDisk = 1;
  // Handled before any open; success returns 1, which is not a handle.
  if (style & OF_DELETE) return DeleteFileA(full.c_str()) ? 1 : fail(GetLastError());
  DWORD disposition = (style & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
  HANDLE handle = CreateFileA(full.c_str(), AccessOfMode((int)style), ShareOfMode((int)style), nullptr,
                              disposition, 0, 0);
  if (handle == INVALID_HANDLE_VALUE) return fail(GetLastError());
  // Existence is tested by a real open, so access and sharing rules count too, and together with
  // OF_CREATE the file is made or emptied.
  if (style & OF_EXIST) {
    CloseHandle(handle);
    return 1;
  }
  return HfileOf(handle);
}

// The budget is shared by all files of the process and shrinks with each write. Zero makes the
// next write meet a full disk; a negative value lifts the limit.
void FileSetWriteLimit(int64_t bytes) { g_writeLimit = bytes < 0 ? -1 : bytes; }

void FileSetFreeSpace(LPCSTR folder, int64_t freeBytes) {
  // The key takes the same form as the paths HookedFreeSpace compares; a leftover closing slash
  // would keep the folder itself from matching. A negative amount removes the hook.
  std::string path = FullPath(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::lock_guard<std::mutex> guard(g_freeSpaceLock);
  if (freeBytes < 0)
    g_freeSpace.erase(path);
  else
    g_freeSpace[path] = freeBytes;
}

void FileClearFreeSpace() {
  std::lock_guard<std::mutex> guard(g_freeSpaceLock);
  g_freeSpace.clear();
}
