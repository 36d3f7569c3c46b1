/*
 * Keeps nib images in one file and holds its slot table in memory, checked before use. A read
 * first compares the file's time with the one noted at the last Open and reloads the table when
 * they differ. A change takes the lock, reloads the table, builds the complete new file in memory
 * and hands it to Replace, then unlocks and opens the path again. Slot numbers stay fixed while
 * image offsets may move, so callers can keep a slot number but not an offset.
 */
#include "tools/brushes/brush_library_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/bytes.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/runs/row_access.h"
#include "tools/brushes/nib_shapes.h"

IMPLEMENT_DYNAMIC(CBrushLibraryFile, CFwObject)

namespace {

constexpr UINT STR_IMAGE_FILE_FAILED = 2047;
constexpr UINT STR_IMAGE_FILE_READ_ONLY = 2051;
constexpr uint32_t FIRST_IMAGE = 4;  // the first image follows the table offset
constexpr uint32_t IMAGE_HEAD = 8;   // width and height
constexpr char TEMP_PREFIX[] = "brs";

// Rows are padded to a multiple of 4 bytes: a width of 5 takes 8, a width of 8 stays 8.
uint32_t RowBytes(uint32_t width) { return (width + 3) & ~3u; }

// Reads at an explicit offset, so no caller depends on a file position. A short read counts as a
// failure, which is how a truncated file shows.
bool ReadAt(HANDLE file, uint64_t offset, void* buffer, uint32_t bytes) {
  OVERLAPPED at = {};
  at.Offset = DWORD(offset);
  at.OffsetHigh = DWORD(offset >> 32);
  DWORD read = 0;
  return ReadFile(file, buffer, bytes, &read, &at) && read == bytes;
}

bool ReadU32(HANDLE file, uint64_t offset, uint32_t* value) {
  uint8_t bytes[4];
  if (!ReadAt(file, offset, bytes, 4)) return false;
  *value = LeGetU32(bytes);
  return true;
}

// Shows a message with the file's path in the active frame.
void Tell(LRESULT (*show)(LPCSTR), UINT id, const char* path) {
  char text[MAX_PATH + 256];
  std::snprintf(text, sizeof text, ResLoadString(id), path);
  show(text);
}

bool ReadOnly(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// An exclusive advisory lock of the file at the path, made when missing. A writer renames its
// new file over the path while it holds the lock, so a lock won on a file the path no longer
// names is let go and taken again on the path's file.
int LockPath(const char* path) {
  for (;;) {
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    int locked;
    // A signal can interrupt the wait for the lock; that is no failure, so the wait starts again.
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat held, now;
    if (locked == 0 && fstat(fd, &held) == 0) {
      const bool found = stat(path, &now) == 0;
      if (found && held.st_dev == now.st_dev && held.st_ino == now.st_ino) return fd;
      if (found || errno == ENOENT) {  // renamed over or removed meanwhile
        close(fd);
        continue;
      }
    }
    close(fd);
    return -1;
  }
}

// Whether the descriptor's file is the one the path names.
bool NamesFile(int fd, const char* path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

CBrushLibraryFile::~CBrushLibraryFile() {
  Unlock();
  Close();
}

void CBrushLibraryFile::Close() {
  if (m_file) CloseHandle(m_file);
  m_file = 0;
}

// Does nothing without a lock, so failure paths and the destructor may call it freely.
void CBrushLibraryFile::Unlock() {
  if (m_lockFd < 0) return;
  // A file made by the lock alone goes again: a library without images has no image file.
  struct stat st;
  // The name check matters after a first image is added: the descriptor still holds the empty file
  // the lock made, while the path already names the new file, which must stay. The test and the
  // removal come before close, while the lock is still held.
  if (fstat(m_lockFd, &st) == 0 && st.st_size == 0 && NamesFile(m_lockFd, m_path)) unlink(m_path);
  close(m_lockFd);
  m_lockFd = -1;
}

int CBrushLibraryFile::Failed() {
  Tell(FrameError, STR_IMAGE_FILE_FAILED, m_path);
  return 0;
}

int CBrushLibraryFile::Open(LPCSTR path, int warn) {
  // The old table goes before anything can fail, so a failed Open leaves no slots of an earlier
  // file behind.
  Close();
  MemFree(m_slots);
  m_slots = nullptr;
  m_count = 0;
  m_tableOffset = 0;
  m_lastWrite[0] = m_lastWrite[1] = 0;
  // Reloads pass m_path itself; comparing the pointers keeps strcpy from copying the buffer onto
  // itself.
  if (path != m_path) {
    if (std::strlen(path) >= sizeof m_path) {
      m_path[0] = 0;
      return Failed();
    }
    std::strcpy(m_path, path);
  }
  struct stat st;
  // The noted time stays 0, 0 here, the value RefreshIfChanged uses for a missing file, so a file
  // that stays missing is not opened again and again.
  if (stat(m_path, &st) != 0) return 1;  // no images yet
  if (warn && ReadOnly(m_path)) Tell(FrameWarning, STR_IMAGE_FILE_READ_ONLY, m_path);
  // The time is noted before the table is read. A file replaced in between then differs from it
  // and is reloaded at the next refresh, and a damaged file is not tried again there until its
  // time changes.
  m_lastWrite[0] = uint32_t(st.st_mtim.tv_sec);
  m_lastWrite[1] = uint32_t(st.st_mtim.tv_nsec);
  m_file = CreateFileA(m_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, 0);
  if (m_file == INVALID_HANDLE_VALUE) m_file = 0;
  if (m_file && ReadTable()) return 1;
  Close();
  MemFree(m_slots);
  m_slots = nullptr;
  m_count = 0;
  m_tableOffset = 0;
  return Failed();
}

int CBrushLibraryFile::ReadTable() {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(m_file, &length) || length.QuadPart < 0) return 0;
  const uint64_t size = uint64_t(length.QuadPart);
  if (size == 0) return 1;  // made by a writer's lock: no images
  // The table offset, the slot count and the table itself lie inside the file.
  uint32_t T, N;
  // The size is at least 8 once the first test passes, so size - 4 cannot wrap. The count is
  // bounded by division, which cannot overflow: with 100 bytes and the table at 80, at most (100 -
  // 80 - 4) / 4 = 4 slots fit.
  if (size < FIRST_IMAGE + 4 || !ReadU32(m_file, 0, &T) || T < FIRST_IMAGE ||
      uint64_t(T) > size - 4 || !ReadU32(m_file, T, &N) || N > (size - T - 4) / 4)
    return 0;
  std::vector<uint8_t> table(size_t(N) * 4);
  if (N && !ReadAt(m_file, uint64_t(T) + 4, table.data(), N * 4)) return 0;
  std::vector<uint32_t> slots(N);
  for (uint32_t i = 0; i < N; ++i) slots[i] = LeGetU32(&table[size_t(i) * 4]);
  // Every image starts inside the image area, no two at one place, and fits before the next.
  std::vector<uint32_t> used;
  for (uint32_t offset : slots) {
    if (offset == 0) continue;
    if (offset < FIRST_IMAGE || offset >= T) return 0;
    used.push_back(offset);
  }
  // Slots are in no particular file order; sorting puts each image beside the one that limits it.
  std::sort(used.begin(), used.end());
  for (size_t i = 0; i < used.size(); ++i) {
    const uint32_t end = i + 1 < used.size() ? used[i + 1] : T;
    uint32_t w, h;
    // Two slots with the same offset are neighbours after the sort and show as an empty span. A 5
    // x 3 image needs 8 + 3 * 8 = 32 bytes before the next image or the table.
    if (end == used[i] || !ReadU32(m_file, used[i], &w) || !ReadU32(m_file, used[i] + 4, &h) ||
        w < 1 || w > BRUSH_IMAGE_SIDE_MAX || h < 1 || h > BRUSH_IMAGE_SIDE_MAX ||
        IMAGE_HEAD + uint64_t(h) * RowBytes(w) > end - used[i])
      return 0;
  }
  // At least one element is requested, so that null means a failed allocation and not an empty
  // table.
  m_slots = static_cast<uint32_t*>(MemAlloc(std::max<size_t>(slots.size(), 1) * 4));
  if (!m_slots) return 0;
  std::copy(slots.begin(), slots.end(), m_slots);
  m_count = int(N);
  m_tableOffset = T;
  return 1;
}

void CBrushLibraryFile::RefreshIfChanged() {
  struct stat st;
  uint32_t now[2] = {0, 0};
  if (stat(m_path, &st) == 0) {
    now[0] = uint32_t(st.st_mtim.tv_sec);
    now[1] = uint32_t(st.st_mtim.tv_nsec);
  }
  if (now[0] != m_lastWrite[0] || now[1] != m_lastWrite[1]) Open(m_path, 0);
}

int CBrushLibraryFile::OpenForWrite() {
  Close();
  if (ReadOnly(m_path)) {
    Tell(FrameWarning, STR_IMAGE_FILE_READ_ONLY, m_path);
    Open(m_path, 0);
    return 0;
  }
  // Locking makes a missing file, empty; ReadTable accepts that as a file of no slots.
  if (m_lockFd < 0) m_lockFd = LockPath(m_path);
  // The table as it is now that no other writer can change it.
  if (!Open(m_path, 0) || m_lockFd < 0) {
    Unlock();
    return 0;
  }
  return 1;
}

// Without slots there is nothing to keep, so writing starts right behind the leading offset.
uint32_t CBrushLibraryFile::TableOffset() const { return m_count ? m_tableOffset : FIRST_IMAGE; }

// With slot offsets 4, 100 and 40, slot 0 is followed by slot 2, slot 2 by slot 1, and slot 1 by
// none.
int CBrushLibraryFile::NextImageByOffset(int index) const {
  if (index < 0 || index >= m_count || m_slots[index] == 0) return -1;
  int next = -1;
  for (int i = 0; i < m_count; ++i) {
    if (m_slots[i] > m_slots[index] && (next < 0 || m_slots[i] < m_slots[next])) next = i;
  }
  return next;
}

int CBrushLibraryFile::UsedSlotCount() const {
  return int(std::count_if(m_slots, m_slots + m_count, [](uint32_t s) { return s != 0; }));
}

int CBrushLibraryFile::FirstFreeSlot() const {
  for (int i = 0; i < m_count; ++i)
    if (m_slots[i] == 0) return i;
  return -1;
}

// The index must be a used slot. The size is the distance to the next image or, for the last one,
// to the table, so padding between images counts as part of the image before it.
uint32_t CBrushLibraryFile::ImageBytes(int index) const {
  const int next = NextImageByOffset(index);
  return (next >= 0 ? m_slots[next] : m_tableOffset) - m_slots[index];
}

ImageHeader* CBrushLibraryFile::ReadImage(int index) {
  // This may replace the whole table, so the index is tested only afterwards.
  RefreshIfChanged();
  if (index < 0 || index >= m_count || m_slots[index] == 0 || !m_file) return nullptr;
  const uint32_t offset = m_slots[index];
  uint32_t w, h;
  ImageHeader* image = nullptr;
  // The head is read from the file again, so its sides are checked again before they size the
  // allocation. The pixels arrive in one block, which relies on the new image having contiguous
  // rows padded as RowBytes pads them.
  if (ReadU32(m_file, offset, &w) && ReadU32(m_file, offset + 4, &h) && w >= 1 &&
      w <= BRUSH_IMAGE_SIDE_MAX && h >= 1 && h <= BRUSH_IMAGE_SIDE_MAX &&
      IMAGE_HEAD + uint64_t(h) * RowBytes(w) <= ImageBytes(index) &&
      (image = NibMaskCreate(int32_t(w), int32_t(h))) &&
      ReadAt(m_file, uint64_t(offset) + IMAGE_HEAD, ImgPixelAddress(image, 0, 0),
             h * RowBytes(w)))
    return image;
  ImgFree(image);
  Failed();
  return nullptr;
}

int CBrushLibraryFile::Replace(const uint8_t* bytes, size_t size) {
  char folder[MAX_PATH], temp[MAX_PATH];
  std::strcpy(folder, m_path);
  char* slash = std::strrchr(folder, '/');
  if (slash)
    slash[1] = 0;
  else
    std::strcpy(folder, ".");
  // The temporary file is made in the target's own folder so that the move is a rename within one
  // file system. The call already creates the file, hence the deletion on failure.
  if (!GetTempFileNameA(folder, TEMP_PREFIX, 0, temp)) return 0;
  HANDLE out = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  DWORD written = 0;
  // The bytes are flushed before the rename, so the path does not come to name a file whose
  // contents are still unwritten.
  const bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, bytes, DWORD(size), &written, nullptr) &&
                  written == size && FlushFileBuffers(out);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  // The reading handle is closed on success and on failure alike; callers must Open again before
  // using m_file.
  Close();
  if (ok && MoveFileExA(temp, m_path, MOVEFILE_REPLACE_EXISTING)) return 1;
  DeleteFileA(temp);
  return 0;
}

int CBrushLibraryFile::AddImage(ImageHeader* image) {
  const bool fits = image && (image->type == IMG_MASK8 || image->type == IMG_GRAY8) &&
                    image->width >= 1 && image->width <= BRUSH_IMAGE_SIDE_MAX &&
                    image->height >= 1 && image->height <= BRUSH_IMAGE_SIDE_MAX;
  if (!fits) {
    Failed();
    return -1;
  }
  RefreshIfChanged();
  if (!OpenForWrite()) {
    // A read-only file has already been reported by OpenForWrite.
    if (!ReadOnly(m_path)) Failed();
    return -1;
  }
  // The new image goes where the table was, the table after it.
  const uint32_t at = TableOffset();
  const uint32_t R = RowBytes(uint32_t(image->width));
  // A 5 x 3 image in an empty file goes to offset 4 with rows of 8 bytes: the table lands at 4 + 8
  // + 24 = 36, and with one slot the file has 36 + 4 + 4 = 44 bytes.
  const uint64_t newT = uint64_t(at) + IMAGE_HEAD + uint64_t(image->height) * R;
  const int free = FirstFreeSlot();
  const int slot = free >= 0 ? free : m_count;
  const int count = free >= 0 ? m_count : m_count + 1;
  const uint64_t size = newT + 4 + 4 * uint64_t(count);
  // Offsets are stored in 32 bits; the sums above use 64 so that an oversized file is refused
  // instead of wrapping.
  bool ok = size <= UINT32_MAX;
  std::vector<uint8_t> bytes;
  if (ok) {
    bytes.assign(size_t(size), 0);
    // The earlier images are copied to the same places, so their slot offsets remain valid.
    ok = (at == FIRST_IMAGE || ReadAt(m_file, FIRST_IMAGE, &bytes[FIRST_IMAGE], at - FIRST_IMAGE)) &&
         ImgReadRectBytes(image, 0, 0, image->width, image->height, int32_t(R),
                          &bytes[at + IMAGE_HEAD]);
  }
  if (ok) {
    LePutU32(&bytes[0], uint32_t(newT));
    LePutU32(&bytes[at], uint32_t(image->width));
    LePutU32(&bytes[at + 4], uint32_t(image->height));
    LePutU32(&bytes[newT], uint32_t(count));
    for (int i = 0; i < count; ++i)
      LePutU32(&bytes[newT + 4 + 4 * uint64_t(i)], i == slot ? at : i < m_count ? m_slots[i] : 0);
    ok = Replace(bytes.data(), bytes.size());
  }
  // Unlocking comes first: after a failed first write it removes the empty lock file, and Open
  // then finds no file.
  Unlock();
  Open(m_path, 0);
  if (!ok) {
    Failed();
    return -1;
  }
  return slot;
}

int CBrushLibraryFile::DeleteImage(int index) {
  if (index == -1) return 1;
  RefreshIfChanged();
  if (!OpenForWrite()) {
    if (!ReadOnly(m_path)) Failed();
    return 0;
  }
  // The slot is checked under the lock, against the table just reloaded, since another writer may
  // have freed it.
  if (index < 0 || index >= m_count || m_slots[index] == 0) {
    Unlock();
    Open(m_path, 0);
    return 0;
  }
  bool ok;
  // The one used slot must be this one, as it was just found in use; the free slots go with the
  // file.
  if (UsedSlotCount() == 1) {
    Close();
    ok = DeleteFileA(m_path);
  } else {
    // The later images move down over the deleted one; the table follows them.
    const uint32_t T = m_tableOffset, offset = m_slots[index], D = ImageBytes(index);
    // With images at 4, 40 and 100 and the table at 150, deleting the one at 40 gives D = 60: the
    // last 50 bytes move from 100 to 40 and the table to 90.
    const uint32_t newT = T - D;
    std::vector<uint8_t> bytes(size_t(newT) + 4 + 4 * size_t(m_count));
    ok = (offset == FIRST_IMAGE ||
          ReadAt(m_file, FIRST_IMAGE, &bytes[FIRST_IMAGE], offset - FIRST_IMAGE)) &&
         (offset + D == T || ReadAt(m_file, offset + D, &bytes[offset], T - offset - D));
    if (ok) {
      LePutU32(&bytes[0], newT);
      LePutU32(&bytes[newT], uint32_t(m_count));
      for (int i = 0; i < m_count; ++i) {
        const uint32_t s = m_slots[i];
        // The slot is zeroed, not removed, so the numbers of the other slots still name their
        // images.
        LePutU32(&bytes[newT + 4 + 4 * size_t(i)], i == index ? 0 : s > offset ? s - D : s);
      }
      ok = Replace(bytes.data(), bytes.size());
    }
  }
  Unlock();
  Open(m_path, 0);
  return ok ? 1 : Failed();
}
