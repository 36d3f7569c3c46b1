#include "print/postscript/tiff_dir.h"

namespace {

constexpr uint32_t kHeaderBytes = 8, kEntryBytes = 12;

uint16_t U16(const TiffView* view, uint32_t at) {
  const uint8_t* p = view->data + at;
  return view->bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

uint32_t U32(const TiffView* view, uint32_t at) {
  const uint8_t* p = view->data + at;
  return view->bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                         : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Bytes per value of the TIFF field types 1 to 12; 0 for the others.
uint32_t TypeBytes(uint16_t type) {
  static constexpr uint8_t kBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return type < sizeof kBytes ? kBytes[type] : 0;
}

}  // namespace

uint32_t TiffCheckHeader(TiffView* view) {
  if (!view->data || view->size < kHeaderBytes) return 0;
  const uint8_t* p = view->data;
  if (p[0] == 'I' && p[1] == 'I')
    view->bigEndian = false;
  else if (p[0] == 'M' && p[1] == 'M')
    view->bigEndian = true;
  else
    return 0;
  if (U16(view, 2) != 42) return 0;
  const uint32_t first = U32(view, 4);
  return first >= kHeaderBytes && first < view->size ? first : 0;
}

int TiffNextDirectory(const TiffView* view, uint32_t directory, uint32_t* next) {
  *next = 0;
  if (uint64_t(directory) + 2 > view->size) return -1;
  const int count = U16(view, directory);
  const uint64_t end = uint64_t(directory) + 2 + uint64_t(count) * kEntryBytes;
  if (end + 4 > view->size) return -1;
  const uint32_t following = U32(view, uint32_t(end));
  *next = following < view->size ? following : 0;
  return count;
}

TiffEntry TiffDirectoryEntry(const TiffView* view, uint32_t directory, int index) {
  const uint32_t at = directory + 2 + uint32_t(index) * kEntryBytes;
  return TiffEntry{U16(view, at), U16(view, at + 2), U32(view, at + 4), at};
}

const uint8_t* TiffEntryValue(const TiffView* view, const TiffEntry& entry, uint32_t* bytes) {
  const uint64_t length = uint64_t(entry.count) * TypeBytes(entry.type);
  *bytes = 0;
  if (!length) return nullptr;
  if (length <= 4) {
    *bytes = uint32_t(length);
    return view->data + entry.at + 8;
  }
  const uint32_t offset = U32(view, entry.at + 8);
  if (offset + length > view->size) return nullptr;
  *bytes = uint32_t(length);
  return view->data + offset;
}
