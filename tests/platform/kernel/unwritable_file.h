// For tests of files that cannot be written: while an UnwritableFile lives, the process cannot
// open the file for writing. It is made read only, and for the superuser, whom modes do not stop,
// also immutable (taken off again at the end). Made() is false where the file system or the
// process cannot mark it so.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class UnwritableFile {
 public:
  explicit UnwritableFile(const std::string& path) : m_path(path) {
    if (chmod(path.c_str(), 0444) != 0) return;
    m_made = geteuid() != 0 || (m_immutable = SetImmutable(true));
  }
  ~UnwritableFile() {
    if (m_immutable) SetImmutable(false);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;
  bool Made() const { return m_made; }

 private:
  bool SetImmutable(bool on) const {
    const int fd = open(m_path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }
  std::string m_path;
  bool m_immutable = false;
  bool m_made = false;
};
