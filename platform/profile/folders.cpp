// Settings and installation folders, overlay copies and whole-file replacement.
#include "platform/profile/folders.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::string ProfileSettingsFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return WithSlash(config) + "limner/";
  const char* home = getenv("HOME");
  return WithSlash(home && home[0] ? home : "/") + ".config/limner/";
}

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

std::string ProfileOverlayPath(const std::string& path) {
  std::string install = ProfileInstallFolder();
  if (install.empty() || path.empty()) return {};
  std::string folder = RealFolder(ParentOf(path));
  if (folder.compare(0, install.size(), install) != 0) return {};
  std::string name = path.substr(path.find_last_of('/') + 1);
  return ProfileSettingsFolder() + "installation/" + folder.substr(install.size()) + name;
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

bool ProfileReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[8192];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    bytes.append(chunk, size_t(n));
  }
  close(fd);
  return true;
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

ProfileFolderLock::ProfileFolderLock(const std::string& folder)
    : fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd >= 0) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

ProfileFolderLock::~ProfileFolderLock() {
  if (fd >= 0) close(fd);
}
