// Settings and installation folders, overlay copies and whole-file replacement.
#include "platform/profile/folders.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/files.h"
#include "platform/kernel/modules.h"

namespace {

std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RealFolder(const std::string& folder) {
  char real[PATH_MAX];
  if (!realpath(folder.c_str(), real)) return {};
  return WithSlash(real);
}

// The password database's home folder of the user, or an empty text.
std::string LookUpPasswordHome() {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
  passwd entry;
  passwd* found = nullptr;
  int error;
  while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (size_t{1} << 20))
    buffer.resize(buffer.size() * 2);
  if (error != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/') return {};
  return found->pw_dir;
}

// Looked up once: the database may be remote, and the folders are asked for often.
const std::string& PasswordHome() {
  static const std::string home = LookUpPasswordHome();
  return home;
}

// $variable/limner/ when the variable is absolute, else `underHome` + "limner/" in the home
// folder; empty without either.
std::string UserFolder(const char* variable, const char* underHome) {
  const char* value = getenv(variable);
  if (value && value[0] == '/') return WithSlash(value) + "limner/";
  std::string home = ProfileHomeFolder();
  return home.empty() ? home : home + underHome + "limner/";
}

}  // namespace

std::string ProfileHomeFolder() {
  const char* home = getenv("HOME");
  std::string folder = home && home[0] == '/' ? std::string(home) : PasswordHome();
  return folder.empty() ? folder : WithSlash(folder);
}

std::string ProfileSettingsFolder() { return UserFolder("XDG_CONFIG_HOME", ".config/"); }

std::string ProfileCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache/"); }

std::string ProfileInstallFolder() {
  static const std::string folder = [] {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(0, exe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    std::string share = ParentOf(exe) + "/../share/limner";
    std::string real = RealFolder(share);
    return real.empty() ? WithSlash(share) : real;
  }();
  return folder;
}

bool ProfileInInstallation(const std::string& path) {
  std::string install = ProfileInstallFolder();
  if (install.empty() || path.empty()) return false;
  return RealFolder(ParentOf(path)).compare(0, install.size(), install) == 0;
}

std::string ProfileOverlayPath(const std::string& path) {
  std::string settings = ProfileSettingsFolder();
  if (settings.empty() || !ProfileInInstallation(path)) return {};
  std::string folder = RealFolder(ParentOf(path));
  std::string name = path.substr(path.find_last_of('/') + 1);
  return settings + "installation/" + folder.substr(ProfileInstallFolder().size()) + name;
}

bool ProfileMakeFolders(const std::string& folder) {
  std::string path;
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || (folder[i] == '/' && i > 0)) {
      if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < folder.size()) path += folder[i];
  }
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ProfileReadResult ProfileReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? PROFILE_READ_MISSING : PROFILE_READ_REFUSED;
  }
  struct stat st;
  ProfileReadResult result = PROFILE_READ_OK;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      uint64_t(st.st_size) > PROFILE_MAX_FILE_BYTES)
    result = PROFILE_READ_REFUSED;
  if (result == PROFILE_READ_OK) bytes.reserve(size_t(st.st_size));
  char chunk[1 << 16];
  while (result == PROFILE_READ_OK) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    // A file that grows past the limit while it is read is refused as well.
    if (n < 0 || bytes.size() + size_t(n) > PROFILE_MAX_FILE_BYTES)
      result = PROFILE_READ_REFUSED;
    else
      bytes.append(chunk, size_t(n));
  }
  close(fd);
  if (result != PROFILE_READ_OK) bytes.clear();
  return result;
}

bool ProfileReplaceFile(const std::string& path, const std::string& bytes) {
  std::string folder = ParentOf(path);
  if (!ProfileMakeFolders(folder)) return false;
  // A new name beside the file, created exclusively.
  static std::atomic<unsigned> serial{0};
  std::string temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; file == INVALID_HANDLE_VALUE && tries < 100; ++tries) {
    temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".new";
    file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = bytes.size() <= 0x7FFFFFFF &&
            WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
            written == bytes.size() && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  // The new file keeps the old file's permissions.
  struct stat st;
  if (ok && stat(path.c_str(), &st) == 0) ok = chmod(temp.c_str(), st.st_mode & 07777) == 0;
  ok = ok && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileA(temp.c_str());
  return ok;
}

namespace {

// The folders the process holds, with their lock files and how often each is held; only the
// thread holding g_folderLocks reads or changes them.
struct HeldFolder {
  std::string folder;
  int fd;  // -1 when the file lock was not had
  int depth;
};

// Held by one thread at a time and again by the thread that holds it, waited for until a
// deadline. A mutex and a condition rather than a timed mutex: its timed wait on the steady
// clock is one that race checkers follow.
class ThreadsLock {
 public:
  bool TakeBefore(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lk(lock_);
    const std::thread::id me = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == me) {
      ++depth_;
      return true;
    }
    if (!freed_.wait_until(lk, deadline, [this] { return depth_ == 0; })) return false;
    owner_ = me;
    depth_ = 1;
    return true;
  }
  void Give() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (--depth_ > 0) return;
    }
    freed_.notify_one();
  }

 private:
  std::mutex lock_;
  std::condition_variable freed_;
  std::thread::id owner_;
  int depth_ = 0;
};
ThreadsLock g_folderLocks;
std::vector<HeldFolder> g_heldFolders;

// The lock file of the folder, locked exclusively before the deadline: its descriptor, else -1.
int LockFolderFile(const std::string& folder, std::chrono::steady_clock::time_point deadline) {
  const std::string path = folder + PROFILE_LOCK_FILE;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return fd;
}

}  // namespace

ProfileFolderLock::ProfileFolderLock(const std::string& folder, int waitMs)
    : folder_(WithSlash(folder)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  threadHeld_ = g_folderLocks.TakeBefore(deadline);
  if (!threadHeld_) return;
  for (HeldFolder& h : g_heldFolders) {
    if (h.folder == folder_) {
      ++h.depth;
      held_ = h.fd >= 0;
      return;
    }
  }
  const int fd = LockFolderFile(folder_, deadline);
  g_heldFolders.push_back({folder_, fd, 1});
  held_ = fd >= 0;
}

ProfileFolderLock::~ProfileFolderLock() {
  if (!threadHeld_) return;
  for (size_t i = 0; i < g_heldFolders.size(); ++i) {
    HeldFolder& h = g_heldFolders[i];
    if (h.folder != folder_ || --h.depth > 0) continue;
    if (h.fd >= 0) close(h.fd);
    g_heldFolders.erase(g_heldFolders.begin() + i);
    break;
  }
  g_folderLocks.Give();
}
