#include "io/filter/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>

#include "io/filter/filter_request.h"
#include "io/filter/host_slots.h"
#include "platform/gdi/png_codec.h"

namespace {

// Files up to this size are read ahead.
constexpr uint64_t MOST_BYTES = uint64_t{256} << 20;
// The side limit the PNG module reads with.
constexpr uint32_t MAX_SIDE = 0x7FFFFFFF;

// The file is read outside the program's file table, so that the share modes of the opens that
// follow see nothing of it, and into memory of its own, so that a file cut short meanwhile
// harms nothing; a request takes it when it names the same file, unchanged.
struct ReadAhead {
  PngAhead* png = nullptr;
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};

  void Drop() {
    PngAheadFree(png);
    png = nullptr;
    bytes.reset();
  }
  bool Names(const struct stat& s) const {
    return s.st_dev == device && s.st_ino == inode && size_t(s.st_size) == size &&
           s.st_mtim.tv_sec == modified.tv_sec && s.st_mtim.tv_nsec == modified.tv_nsec;
  }
  ~ReadAhead() { Drop(); }
};

// Reads the whole open file; false when it ends before `size` bytes.
bool ReadWhole(int file, uint8_t* into, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t got = pread(file, into + done, size - done, off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

ReadAhead g_ahead;

}  // namespace

void FltReadAheadStart(const char* path) {
  g_ahead.Drop();
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  struct stat s{};
  bool read = fstat(file, &s) == 0 && S_ISREG(s.st_mode) && s.st_size >= 8 &&
              uint64_t(s.st_size) <= MOST_BYTES;
  if (read) {
    g_ahead.size = size_t(s.st_size);
    g_ahead.bytes.reset(new (std::nothrow) uint8_t[g_ahead.size]);
    read = g_ahead.bytes && ReadWhole(file, g_ahead.bytes.get(), g_ahead.size);
  }
  close(file);
  if (read) {
    g_ahead.device = s.st_dev;
    g_ahead.inode = s.st_ino;
    g_ahead.modified = s.st_mtim;
    g_ahead.png = PngAheadStart(g_ahead.bytes.get(), g_ahead.size, MAX_SIDE);
  }
  if (g_ahead.png == nullptr) g_ahead.Drop();
}

void FltReadAheadDrop() { g_ahead.Drop(); }

int FltReadAheadPng(FilterRequest* request, uint32_t maxSide, const PngReader* reader) {
  struct stat s{};
  if (g_ahead.png == nullptr || request->fileName == nullptr || request->fileSize != g_ahead.size ||
      stat(request->fileName, &s) != 0 || !g_ahead.Names(s))
    return HOST_PNG_NOT_AHEAD;
  const int result = PngAheadRead(g_ahead.png, maxSide, *reader);
  g_ahead.Drop();
  return result;
}
