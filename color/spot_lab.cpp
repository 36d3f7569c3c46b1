/*
 * Keeps one shared copy of the spot catalogue in a memory block, counts its users and answers
 * lookups from it. A successful ClrSpotLabLoad has to come first. Each lookup then locks the
 * block, finds its entry through one of the two offset tables at the front, copies out what it
 * needs and unlocks. Offsets count from the start of the block, so they do not depend on the
 * address it is locked at.
 */
#include "color/spot_lab.h"

#include <algorithm>
#include <cstring>

#include "color/cms_files.h"
#include "color/model_convert.h"
#include "color/pairwise.h"
#include "color/shared_file.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"
#include "platform/base/wsprintf.h"

namespace {

constexpr UINT STR_NUMBERED_NAME = 14339;  // format of a number without an entry
constexpr UINT STR_NO_SPOT_COLOR = 14341;
constexpr UINT STR_FILE_NAME = 14436;
constexpr UINT STR_BUILT_IN_NAME = 14613;

// How names are shown.
constexpr char NAME_PREFIX[] = "";
constexpr char NAME_SUFFIX[] = " Lab";

// users goes up only when a load succeeds, so a failed load needs no release.
struct SpotState {
  MemBlock* block = nullptr;
  int count = 0;
  int users = 0;
};
SpotState g_spots;

// The locked block, or null once the failure to lock it is reported.
const uint8_t* LockOrReport() {
  const uint8_t* block = ClrSpotLabLock();
  if (!block) ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, CmsErrorText(), 1);
  return block;
}

// The result points into the locked block and must not be used after ClrSpotLabUnlock. Offset 0
// can stand for a missing entry because the tables lie there, never an entry.
const uint8_t* EntryByNumber(const uint8_t* block, int n) {
  if (n < 0 || n > CLR_SPOT_LAB_LAST_NUMBER) return nullptr;
  const uint32_t offset = LeGetU32(block + CLR_SPOT_LAB_NUMBER_TABLE + 4 * n);
  return offset ? block + offset : nullptr;
}

int EntryNumber(const uint8_t* entry) { return static_cast<int16_t>(LeGetU16(entry)); }

// The catalogue of one entry, for a file that cannot be used: ink 1 in full, a light yellow.
size_t WriteBuiltIn(MemBlock* block) {
  auto* data = static_cast<uint8_t*>(MemBlockLock(block));
  // Clears both tables, so that every number except the one set below reads as having no entry.
  std::memset(data, 0, CLR_SPOT_LAB_FIRST_ENTRY);
  uint8_t* entry = data + CLR_SPOT_LAB_FIRST_ENTRY;
  // These 15 bytes follow the entry layout: number, model and kind as two bytes each, low byte
  // first, then six inks, L, a and b. The a of -13 is stored as 243.
  const uint8_t fields[CLR_SPOT_LAB_ENTRY_NAME] = {
      1, 0, CLR_SIX_INK, 0, CLR_KIND_PLAIN, 0, 100, 0, 0, 0, 0, 0, 233,
      static_cast<uint8_t>(-13), 107};
  std::memcpy(entry, fields, sizeof fields);
  char* name = reinterpret_cast<char*>(entry + CLR_SPOT_LAB_ENTRY_NAME);
  const size_t room = MemBlockSize(block) - CLR_SPOT_LAB_FIRST_ENTRY - CLR_SPOT_LAB_ENTRY_NAME;
  lstrcpynA(name, ResLoadString(STR_BUILT_IN_NAME), static_cast<int>(std::min<size_t>(room, 256)));
  LePutU32(data + CLR_SPOT_LAB_ORDER_TABLE, CLR_SPOT_LAB_FIRST_ENTRY);
  // Slot 1 of the number table, which has to agree with the number 1 stored in the entry.
  LePutU32(data + CLR_SPOT_LAB_NUMBER_TABLE + 4, CLR_SPOT_LAB_FIRST_ENTRY);
  MemBlockUnlock(block);
  return CLR_SPOT_LAB_FIRST_ENTRY + CLR_SPOT_LAB_ENTRY_NAME + std::strlen(name) + 1;
}

}  // namespace

size_t ClrSpotLabReadFile(const char* path, MemBlock* block) {
  FILE* file = CmsFileOpenStream(path, 0);
  size_t used = 0;
  int count = 0;
  if (file) {
    used = ClrSpotLabReadStream(file, block, &count);
    CmsFileCloseStream(file);
  }
  // Zero stands both for a file that did not open and for one that was refused; either way the
  // caller gets a catalogue it can use.
  if (used == 0) {
    CmsFileMessage(1, path);
    used = WriteBuiltIn(block);
    count = 1;
  }
  g_spots.count = count;
  return used;
}

int ClrSpotLabLoad() {
  SpotState& s = g_spots;
  if (s.users > 0) {
    ++s.users;
    return 1;
  }
  // Allocated at full size because the bytes needed are known only after reading; the block is cut
  // down to them afterwards.
  s.block = MemBlockAlloc(CLR_SPOT_LAB_BLOCK_BYTES);
  if (!s.block) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, CmsErrorText(), 1);
    return 0;
  }
  char path[MAX_PATH];
  // Without a path the load fails outright: the built-in entry replaces only an unusable file, not
  // a missing folder.
  if (!ClrSharedFilePath(path, sizeof path, ResLoadString(STR_FILE_NAME))) {
    MemBlockRelease(&s.block);
    return 0;
  }
  const size_t used = ClrSpotLabReadFile(path, s.block);
  if (!MemBlockRealloc(s.block, used)) {
    MemBlockRelease(&s.block);
    // ClrSpotLabReadFile has already set the count, so it is taken back along with the block.
    s.count = 0;
    ReportError(REPORT_CODE_BLOCK_RESIZE, __FILE__, __LINE__, CmsErrorText(), 1);
    return 0;
  }
  ++s.users;
  return 1;
}

int ClrSpotLabRelease() {
  // The test for users above 0 makes a surplus release do nothing.
  if (g_spots.users > 0 && --g_spots.users == 0) {
    MemBlockRelease(&g_spots.block);
    g_spots.count = 0;
  }
  return 1;
}

const uint8_t* ClrSpotLabLock() {
  if (g_spots.users == 0) return nullptr;
  return static_cast<const uint8_t*>(MemBlockLock(g_spots.block));
}

void ClrSpotLabUnlock() { MemBlockUnlock(g_spots.block); }

void ClrSpotLabColor(int n, int tint, ColorRec* out) {
  *out = ColorRec{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  // Tested before locking, so a number out of range gives black without a lock failure being
  // reported.
  if (n < 0 || n > CLR_SPOT_LAB_LAST_NUMBER) return;
  const uint8_t* block = LockOrReport();
  if (!block) return;
  if (const uint8_t* entry = EntryByNumber(block, n)) {
    const uint8_t* lab = entry + CLR_SPOT_LAB_ENTRY_LAB;
    const ColorRec color = {CLR_LAB, CLR_KIND_PLAIN, nullptr, {lab[0], lab[1], lab[2], 0}};
    ClrLabToRgb(out, &color);
    // The tint is applied to the RGB form, after the conversion from Lab.
    ClrTintRgb(out, std::clamp(tint, 0, 100));
  }
  ClrSpotLabUnlock();
}

void ClrSpotLabInks(int n, int tint, uint8_t inks[6]) {
  std::memset(inks, 0, 6);
  const uint8_t* block = LockOrReport();
  if (!block) return;
  if (const uint8_t* entry = EntryByNumber(block, n)) {
    for (int i = 0; i < 6; ++i) {
      const int ink = entry[CLR_SPOT_LAB_ENTRY_INKS + i];
      // An ink of 80 becomes 40 at tint 50; at tint 150 it would be 120 and is cut to 100.
      inks[i] = static_cast<uint8_t>(tint == 100 ? ink : std::min(ink * tint / 100, 100));
    }
  }
  ClrSpotLabUnlock();
}

int ClrSpotLabName(int n, char* out, int size) {
  const uint8_t* block = LockOrReport();
  if (!block) return 0;
  // Number 0 is not looked up, because it has its own text.
  const uint8_t* entry = n != 0 ? EntryByNumber(block, n) : nullptr;
  char text[RES_STRING_MAX + sizeof NAME_PREFIX + sizeof NAME_SUFFIX + 16];
  if (n == 0) {
    lstrcpynA(text, ResLoadString(STR_NO_SPOT_COLOR), sizeof text);
  } else if (entry && entry[CLR_SPOT_LAB_ENTRY_NAME]) {
    std::strcpy(text, NAME_PREFIX);
    std::strcat(text, reinterpret_cast<const char*>(entry + CLR_SPOT_LAB_ENTRY_NAME));
    std::strcat(text, NAME_SUFFIX);
  } else if (entry) {
    wsprintfA(text, "%d", EntryNumber(entry));
  } else {
    // Negative and too large numbers end here as well, since EntryByNumber answers null for them.
    wsprintfA(text, ResLoadString(STR_NUMBERED_NAME), n);
  }
  lstrcpynA(out, text, size);
  ClrSpotLabUnlock();
  return 1;
}

int ClrSpotLabColorByOrder(int i, ColorRec* out) {
  const uint8_t* block = LockOrReport();
  if (!block) return 0;
  // The limit is the count read, not the size of the table: with the built-in entry only position
  // 0 is answered.
  const int loaded = i >= 0 && i < g_spots.count;
  if (loaded) {
    const uint8_t* entry = block + LeGetU32(block + CLR_SPOT_LAB_ORDER_TABLE + 4 * i);
    *out = ColorRec{CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr, {0, 0, 0, 0}};
    // The record holds the entry's number and a tint, not colour values, so showing it needs the
    // catalogue again.
    ClrSetWord(out, 0, EntryNumber(entry));
    ClrSetWord(out, 2, 100);
  }
  ClrSpotLabUnlock();
  return loaded;
}
