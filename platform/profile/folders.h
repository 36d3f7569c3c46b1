// Where the program's files live: the settings folder ($XDG_CONFIG_HOME/limner/, else
// ~/.config/limner/), the cache folder ($XDG_CACHE_HOME/limner/, else ~/.cache/limner/) and the
// installation folder (../share/limner/ beside the executable). A relative XDG variable is
// ignored; without HOME the home folder is the user's entry in the password database.
// The installation is read-only: a file of it that the program changes is kept as a copy under
// the settings folder's "installation/", which stands for the file from then on.
#pragma once
#include <cstdint>
#include <string>

// The user's home folder, ending in '/': HOME when it is absolute, else the password
// database's entry of the user; empty when neither names an absolute folder.
std::string ProfileHomeFolder();
// The settings and cache folders, ending in '/'; read from the environment on every call, and
// empty when neither the XDG variable nor a home folder gives one.
std::string ProfileSettingsFolder();
std::string ProfileCacheFolder();
// The installation folder, absolute and ending in '/'.
std::string ProfileInstallFolder();
// Whether `path` names a file inside the installation folder.
bool ProfileInInstallation(const std::string& path);
// For a path inside the installation folder, the path of its copy under the settings folder;
// an empty text for any other path and while there is no settings folder.
std::string ProfileOverlayPath(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool ProfileMakeFolders(const std::string& folder);
// Replaces `path` whole with `bytes`: a new file in the same folder, written out and renamed
// over the old one; the old file stays as it was when anything fails.
bool ProfileReplaceFile(const std::string& path, const std::string& bytes);
// Holds the exclusive lock of a folder while it lives, so that the read, change and replace of
// files there is not interleaved with another process doing the same. The lock is an advisory
// lock (flock) on the folder's file PROFILE_LOCK_FILE. One thread of the process holds folder
// locks at a time, and a lock the thread already holds is taken again without waiting, so a
// series of writes can run under one lock whose writes lock again. A lock not had within
// `waitMs` (another process hung while holding it) is gone without: Held() is then false and
// the caller goes on, each file still replaced whole.
inline constexpr const char* PROFILE_LOCK_FILE = ".lock";
inline constexpr int PROFILE_LOCK_WAIT_MS = 10000;
class ProfileFolderLock {
 public:
  explicit ProfileFolderLock(const std::string& folder, int waitMs = PROFILE_LOCK_WAIT_MS);
  ~ProfileFolderLock();
  ProfileFolderLock(const ProfileFolderLock&) = delete;
  ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;
  bool Held() const { return held_; }

 private:
  std::string folder_;  // ending in '/'
  bool threadHeld_ = false;
  bool held_ = false;
};
// What reading a file whole found.
enum ProfileReadResult {
  PROFILE_READ_OK,
  PROFILE_READ_MISSING,  // no file of the name, a dangling link among them
  PROFILE_READ_REFUSED,  // not a regular file (a folder, FIFO, device or socket), unreadable,
                         // or larger than PROFILE_MAX_FILE_BYTES
};
inline constexpr uint64_t PROFILE_MAX_FILE_BYTES = uint64_t{1} << 30;
// Reads a regular file whole into `bytes` (emptied otherwise). Anything else is refused without
// waiting on it: readers take a refused file as a missing one, writers leave it alone.
ProfileReadResult ProfileReadFile(const std::string& path, std::string& bytes);
