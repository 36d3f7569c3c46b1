// The fonts and character codes a job's text uses, and the names of the image files its pages
// refer to: two movable blocks of the job's output state, freed by their owner
// (MemBlockFree for the font list, PrnFileListFree for the file list).
#pragma once
#include <cstddef>
#include <cstdint>

struct MemBlock;
struct PrintJob;

inline constexpr uint32_t FONT_LIST_GROW_BY = 25;
inline constexpr int FONT_CHARS_MAX = 256;
inline constexpr uint32_t FONT_STYLE_KEY_MASK = 0x3FFFF;
inline constexpr int FONT_RESOURCE_NAME_BYTES = 64;

// Name kinds: a font the printer must have, one the job supplies.
inline constexpr int32_t FONT_NAME_NEEDED = 1;
inline constexpr int32_t FONT_NAME_SUPPLIED = 2;

// Entry flags.
inline constexpr uint16_t FONT_FLAG_USED = 1u << 0;
inline constexpr uint16_t FONT_FLAG_PRINTABLE = 1u << 2;
inline constexpr uint16_t FONT_FLAG_OUTLINES = 1u << 3;  // more codes than the entry holds

// The caller's font description: the first three fields of an entry.
struct PsFontKey {
  int32_t face;
  int32_t size;
  uint32_t styleBits;
};

struct PsFontEntry {
  int32_t face;
  int32_t size;
  uint32_t styleBits;
  int32_t charCount;
  uint16_t mode;   // handling mode: 1 glyph outlines, 2 bitmap font, 3 font selected by name
  uint16_t flags;  // entry flags
  int32_t bitmapCandidate;
  int32_t driverFont;
  int32_t nameKind;  // FONT_NAME_NEEDED, FONT_NAME_SUPPLIED or neither
  char resourceName[FONT_RESOURCE_NAME_BYTES];  // listed in the job's font comments
  char selectionName[FONT_RESOURCE_NAME_BYTES];  // under which the stream selects the font
  uint16_t chars[FONT_CHARS_MAX];  // in the order first met
};

// The block: capacity and count, then room for capacity + 1 entries kept sorted by size, face
// and the low 18 style bits.
struct FontUsageData {
  uint32_t capacity;
  uint32_t count;
  PsFontEntry entries[1];
};

inline constexpr size_t FontListBytes(uint32_t entries) {
  return offsetof(FontUsageData, entries) + sizeof(PsFontEntry) * entries;
}

MemBlock* PrnFontListCreate();
int PrnFontListFind(const FontUsageData* data, const PsFontKey* font, uint32_t* indexOut);
int PrnFontListAddChar(MemBlock* list, const PsFontKey* font, uint16_t code,
                       int32_t bitmapCandidate, int32_t driverFont, const char* name);
int PrnFontListFromRequest(PrintJob* job);

inline constexpr int FILE_NAME_BYTES = 260;
inline constexpr uint32_t FILE_LIST_GROW_BY = 5;

struct FileNameData {
  uint32_t free;
  uint32_t used;
  char** texts;  // free + used buffers of FILE_NAME_BYTES
};

MemBlock* PrnFileListCreate();
MemBlock* PrnFileListCopy(MemBlock* list);
void PrnFileListFree(MemBlock* list);
FileNameData* PrnFileListGrow(MemBlock* list, uint32_t total);
int PrnFileListAdd(MemBlock* list, const char* name);
int PrnFileListContains(const FileNameData* data, const char* name);
