#include "io/filter/read_ahead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/filter/filter_request.h"
#include "io/filter/host_slots.h"
#include "platform/gdi/png_codec.h"

namespace {

// The request's field holds no file size of 4 GiB or more.
constexpr uint64_t MAX_INPUT_BYTES = 0xFFFFFFFF;
constexpr uint32_t MAX_SIDE = 0x7FFFFFFF;

// The file is opened and mapped outside the program's file table, so that the share modes of
// the opens that follow see nothing of it; a request takes it when it names the same file,
// unchanged.
struct ReadAhead {
  PngAhead* png = nullptr;
  void* view = nullptr;
  size_t bytes = 0;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};

  void Drop() {
    PngAheadFree(png);
    png = nullptr;
    if (view) munmap(view, bytes);
    view = nullptr;
  }
  bool Names(const struct stat& s) const {
    return s.st_dev == device && s.st_ino == inode && size_t(s.st_size) == bytes &&
           s.st_mtim.tv_sec == modified.tv_sec && s.st_mtim.tv_nsec == modified.tv_nsec;
  }
  ~ReadAhead() { Drop(); }
};

ReadAhead g_ahead;

}  // namespace

void FltReadAheadStart(const char* path) {
  g_ahead.Drop();
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  struct stat s{};
  void* view = MAP_FAILED;
  if (fstat(file, &s) == 0 && S_ISREG(s.st_mode) && s.st_size >= 8 &&
      uint64_t(s.st_size) <= MAX_INPUT_BYTES)
    view = mmap(nullptr, size_t(s.st_size), PROT_READ, MAP_PRIVATE, file, 0);
  close(file);
  if (view == MAP_FAILED) return;
  g_ahead.view = view;
  g_ahead.bytes = size_t(s.st_size);
  g_ahead.device = s.st_dev;
  g_ahead.inode = s.st_ino;
  g_ahead.modified = s.st_mtim;
  g_ahead.png = PngAheadStart(view, g_ahead.bytes, MAX_SIDE);
  if (g_ahead.png == nullptr) g_ahead.Drop();
}

void FltReadAheadDrop() { g_ahead.Drop(); }

int FltReadAheadPng(FilterRequest* request, uint32_t maxSide, const PngReader* reader) {
  struct stat s{};
  if (g_ahead.png == nullptr || request->fileName == nullptr || request->fileSize != g_ahead.bytes ||
      stat(request->fileName, &s) != 0 || !g_ahead.Names(s))
    return HOST_PNG_NOT_AHEAD;
  const int result = PngAheadRead(g_ahead.png, maxSide, *reader);
  g_ahead.Drop();
  return result;
}
