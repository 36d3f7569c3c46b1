#include "io/filter/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "io/filter/filter_request.h"
#include "io/filter/host_slots.h"
#include "platform/gdi/png_codec.h"

namespace {

// Files up to this size are read ahead.
constexpr uint64_t MOST_BYTES = uint64_t{256} << 20;
// The side limit the PNG module reads with.
constexpr uint32_t MAX_SIDE = 0x7FFFFFFF;

// Pieces the file is read in, between which a drop is seen.
constexpr size_t READ_PIECE = size_t{8} << 20;

// The file is read outside the program's file table, so that the share modes of the opens that
// follow see nothing of it, and into memory of its own, so that a file cut short meanwhile
// harms nothing; a loading thread reads it and starts its decode while start-up goes on. A
// request takes it when it names the same file, unchanged.
struct ReadAhead {
  std::thread loader;
  std::atomic<bool> stop{false};
  PngAhead* png = nullptr;  // the loader's until it is joined
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};

  void Drop() {
    stop = true;
    if (loader.joinable()) loader.join();
    stop = false;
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

// Reads the whole open file; false when it ends before `size` bytes or the read-ahead is dropped.
bool ReadWhole(int file, uint8_t* into, size_t size, const std::atomic<bool>& stop) {
  for (size_t done = 0; done < size;) {
    if (stop) return false;
    const ssize_t got = pread(file, into + done, std::min(size - done, READ_PIECE), off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

// The loading thread: the file's bytes, then its decode.
void Load(ReadAhead* a, int file) {
  const bool read = ReadWhole(file, a->bytes.get(), a->size, a->stop);
  close(file);
  if (read) a->png = PngAheadStart(a->bytes.get(), a->size, MAX_SIDE);
}

ReadAhead g_ahead;

}  // namespace

void FltReadAheadStart(const char* path) {
  g_ahead.Drop();
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  struct stat s{};
  uint8_t start[8];
  if (fstat(file, &s) != 0 || !S_ISREG(s.st_mode) || s.st_size < 8 ||
      uint64_t(s.st_size) > MOST_BYTES || pread(file, start, 8, 0) != 8 ||
      !PngSignatureAt(start, 8)) {
    close(file);
    return;
  }
  g_ahead.size = size_t(s.st_size);
  g_ahead.device = s.st_dev;
  g_ahead.inode = s.st_ino;
  g_ahead.modified = s.st_mtim;
  g_ahead.bytes.reset(new (std::nothrow) uint8_t[g_ahead.size]);
  try {
    if (g_ahead.bytes) g_ahead.loader = std::thread(Load, &g_ahead, file);
  } catch (const std::system_error&) {
  }
  if (!g_ahead.loader.joinable()) {
    close(file);
    g_ahead.Drop();
  }
}

void FltReadAheadDrop() { g_ahead.Drop(); }

int FltReadAheadPng(FilterRequest* request, uint32_t maxSide, const PngReader* reader) {
  struct stat s{};
  if (!g_ahead.loader.joinable() || request->fileName == nullptr ||
      request->fileSize != g_ahead.size || stat(request->fileName, &s) != 0 || !g_ahead.Names(s))
    return HOST_PNG_NOT_AHEAD;
  g_ahead.loader.join();
  const int result = g_ahead.png ? PngAheadRead(g_ahead.png, maxSide, *reader) : HOST_PNG_NOT_AHEAD;
  g_ahead.Drop();
  return result;
}
