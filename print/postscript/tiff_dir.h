// Reading the directories of a baseline TIFF file held in memory: the header, the chain of
// image file directories and the value bytes of their entries, every offset checked against
// the file's size.
#pragma once
#include <cstdint>

// The file's bytes and their byte order.
struct TiffView {
  const uint8_t* data;
  uint32_t size;
  bool bigEndian;
};

// One directory entry.
struct TiffEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  uint32_t at;  // offset of the entry in the file
};

inline constexpr uint16_t TIFF_TYPE_ASCII = 2;
inline constexpr uint16_t TIFF_TAG_IMAGE_ID = 32781;

// The offset of the first directory, with the byte order set; 0 when the bytes are no TIFF
// file or the offset lies outside them.
uint32_t TiffCheckHeader(TiffView* view);
// The number of entries of the directory at `directory` and the offset of the next one (0 for
// none, or when it lies at or beyond the end); -1 when the directory does not fit in the file.
int TiffNextDirectory(const TiffView* view, uint32_t directory, uint32_t* next);
// Entry `index` of the directory at `directory` (which TiffNextDirectory has accepted).
TiffEntry TiffDirectoryEntry(const TiffView* view, uint32_t directory, int index);
// The bytes of an entry's value, within the entry when they fit in four, else at the offset it
// holds; null when the type is unknown or the bytes lie outside the file.
const uint8_t* TiffEntryValue(const TiffView* view, const TiffEntry& entry, uint32_t* bytes);
