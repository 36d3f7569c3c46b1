/*
 * Turns a URI list from another program into local paths, packs paths into one global memory
 * block, and reads them back out of such a block. DropPathsFromUriList cuts the list into lines
 * and keeps those PathOfUri can decode. DropFilesMake writes the header and the paths, and
 * DragQueryFileA has ReadPaths check the header and walk the paths again on each call, since the
 * handle carries no other record of them. The block belongs to whoever holds the handle until
 * DragFinish frees it.
 */
#include "platform/user/drop_files.h"

#include <cstdint>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/kernel/memory.h"

namespace {

// The block: the offset of the paths, the point, a non-client flag and a wide-text flag (32
// bits each), then each path with its terminating zero, and a zero after the last.
constexpr size_t HEADER_BYTES = 20;
constexpr UINT COUNT_PATHS = 0xFFFFFFFF;

// The -1 for a character that is no hex digit is what PathOfUri takes as a bad escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of one URI, or false when it names no local file.
bool PathOfUri(const std::string& uri, const std::string& host, std::string* path) {
  if (uri.size() < 5 || !CharEqualNoCase(uri.substr(0, 5), "file:")) return false;
  std::string rest = uri.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    if (slash == std::string::npos) return false;
    const std::string authority = rest.substr(2, slash - 2);
    if (!authority.empty() && !CharEqualNoCase(authority, "localhost") &&
        !(host.size() && CharEqualNoCase(authority, host)))
      return false;
    rest = rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/' || rest.find('#') != std::string::npos) return false;
  path->clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '%') {
      // Both digits must lie inside the string, and the second is read only when the first is
      // good. "%41" gives 4 * 16 + 1 = 65, an 'A'; a trailing "%4" refuses the whole URI.
      const int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
      const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
      if (lo < 0) return false;
      c = char(hi * 16 + lo);
      i += 2;
    }
    // A zero byte ends a path in the block, so one inside a path would cut it short.
    if (c == 0) return false;
    path->push_back(c);
  }
  return true;
}

// The paths of a locked block of `size` bytes, up to the first empty one; false when the block
// does not hold them.
bool ReadPaths(const uint8_t* block, size_t size, std::vector<const char*>* paths) {
  if (size < HEADER_BYTES) return false;
  uint32_t offset = 0, wide = 0;
  std::memcpy(&offset, block, 4);
  std::memcpy(&wide, block + 16, 4);
  if (wide != 0 || offset < HEADER_BYTES || offset > size) return false;
  // An offset equal to the size passes the check above and gives an empty list. The bound is
  // tested before the byte is read.
  for (size_t at = offset; at < size && block[at] != 0;) {
    const void* end = std::memchr(block + at, 0, size - at);
    if (end == nullptr) return false;  // a path that runs off the block
    // These pointers lead into the block itself and hold only while it stays locked.
    paths->push_back(reinterpret_cast<const char*>(block + at));
    at = size_t(static_cast<const uint8_t*>(end) - block) + 1;
  }
  return true;
}

}  // namespace

std::vector<std::string> DropPathsFromUriList(const void* bytes, size_t size,
                                              const std::string& host) {
  std::vector<std::string> paths;
  const char* text = static_cast<const char*>(bytes);
  for (size_t at = 0; at < size;) {
    const void* nl = std::memchr(text + at, '\n', size - at);
    const size_t end = nl ? size_t(static_cast<const char*>(nl) - text) : size;
    std::string line(text + at, end - at);
    // After a last line without a newline this lands past `size`, which ends the loop.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string path;
    if (!line.empty() && line[0] != '#' && PathOfUri(line, host, &path)) paths.push_back(path);
  }
  return paths;
}

HDROP DropFilesMake(const std::vector<std::string>& paths, POINT point) {
  // The extra byte is the zero after the last path: "/a" and "/bc" take 20 + 1 + 3 + 4 = 28 bytes.
  // GMEM_ZEROINIT supplies that zero and leaves both flags at 0, as ReadPaths requires of the
  // wide-text one.
  size_t size = HEADER_BYTES + 1;
  for (const std::string& p : paths) size += p.size() + 1;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  uint8_t* b = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (b == nullptr) {
    if (block) GlobalFree(block);
    return 0;
  }
  const uint32_t offset = HEADER_BYTES;
  const int32_t xy[2] = {point.x, point.y};
  std::memcpy(b, &offset, 4);
  std::memcpy(b + 4, xy, 8);
  size_t at = HEADER_BYTES;
  for (const std::string& p : paths) {
    std::memcpy(b + at, p.c_str(), p.size() + 1);
    at += p.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR name, UINT size) {
  const SIZE_T bytes = drop ? GlobalSize(drop) : 0;
  const auto* block = bytes ? static_cast<const uint8_t*>(GlobalLock(drop)) : nullptr;
  if (block == nullptr) return 0;
  std::vector<const char*> paths;
  UINT result = 0;
  if (ReadPaths(block, bytes, &paths)) {
    if (index == COUNT_PATHS) {
      result = UINT(paths.size());
    } else if (index < paths.size()) {
      const char* path = paths[index];
      if (name == nullptr) {
        result = UINT(std::strlen(path));
      } else if (size > 0) {
        // One byte is kept for the terminating zero, and the cap keeps the length within an int. A
        // `size` of 0 writes nothing and returns 0.
        result = UINT(CharCutLength(path, int(std::min<UINT>(size - 1, INT32_MAX))));
        std::memcpy(name, path, result);
        name[result] = 0;
      }
    }
  }
  GlobalUnlock(drop);
  return result;
}

void DragFinish(HDROP drop) {
  if (drop) GlobalFree(drop);
}
