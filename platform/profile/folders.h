// Where the program's files live: the settings folder ($XDG_CONFIG_HOME/limner/, else
// ~/.config/limner/) and the installation folder (../share/limner/ beside the executable).
// The installation is read-only: a file of it that the program changes is kept as a copy under
// the settings folder's "installation/", which stands for the file from then on.
#pragma once
#include <string>

// The settings folder, ending in '/'; read from the environment on every call.
std::string ProfileSettingsFolder();
// The installation folder, absolute and ending in '/'.
std::string ProfileInstallFolder();
// For a path inside the installation folder, the path of its copy under the settings folder;
// an empty text for any other path.
std::string ProfileOverlayPath(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool ProfileMakeFolders(const std::string& folder);
// Replaces `path` whole with `bytes`: a new file in the same folder, written out and renamed
// over the old one; the old file stays as it was when anything fails.
bool ProfileReplaceFile(const std::string& path, const std::string& bytes);
// Holds an exclusive lock on a folder while it lives, so that the read, change and replace of
// a file there is not interleaved with another process doing the same.
struct ProfileFolderLock {
  explicit ProfileFolderLock(const std::string& folder);
  ~ProfileFolderLock();
  ProfileFolderLock(const ProfileFolderLock&) = delete;
  ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;
  int fd;
};
// The whole file; false when it cannot be read.
bool ProfileReadFile(const std::string& path, std::string& bytes);
