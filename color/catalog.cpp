/*
 * Keeps one shared, counted copy of the colour catalogue in a movable block and answers queries by
 * number, load order, name or nearest colour. The first load reads the file or takes a built-in
 * line, and the last release frees the block. Queries lock the block, follow an offset from one of
 * its two tables to an entry, copy out what they need and unlock again. Pointers to entries
 * therefore hold only between lock and unlock.
 */
#include "color/catalog.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "color/catalog_file.h"
#include "color/cms_files.h"
#include "color/model_convert.h"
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
constexpr UINT STR_FILE_NAME = 14343;
constexpr UINT STR_BUILT_IN_LINE = 14491;  // the entry of a catalogue without its file

// A starting size only: reading enlarges the block when needed, and ClrCatalogLoad cuts it to the
// bytes used.
constexpr size_t FIRST_BLOCK_BYTES = 56000;
constexpr int NAME_BYTES = 128;

constexpr int FOREIGN_TABLE_LAST = 800;

// Shared by all callers without any locking between threads. block and count mean something only
// while users is above 0.
struct CatalogState {
  MemBlock* block = nullptr;
  int count = 0;
  int users = 0;
  char path[MAX_PATH] = "";
};
CatalogState g_catalog;

// The locked block, or null once the failure to lock it is reported.
const uint8_t* LockOrReport() {
  const uint8_t* block = ClrCatalogLock();
  if (!block) ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, CmsErrorText(), 1);
  return block;
}

// Offset 0 can mark a missing entry because entries start at byte 8000, behind the two tables of
// 4000 bytes each. The caller keeps n within 0..999.
const uint8_t* EntryByNumber(const uint8_t* block, int n) {
  const uint32_t offset = LeGetU32(block + CLR_CATALOG_NUMBER_TABLE + 4 * n);
  return offset ? block + offset : nullptr;
}

// There is no test for a missing entry here: i must be below the loaded count, since later
// positions hold no offset.
const uint8_t* EntryByOrder(const uint8_t* block, int i) {
  return block + LeGetU32(block + CLR_CATALOG_ORDER_TABLE + 4 * i);
}

int EntryNumber(const uint8_t* entry) { return static_cast<int16_t>(LeGetU16(entry)); }

bool ContainsAnyCase(const char* text, const char* pattern) {
  for (;; ++text) {
    // Tries the pattern at each position of text, the final zero included, so an empty pattern
    // matches even an empty text.
    int i = 0;
    while (pattern[i] && CharFoldCase(text[i]) == CharFoldCase(pattern[i])) ++i;
    if (!pattern[i]) return true;
    if (!*text) return false;
  }
}

// The name an entry is shown with, cut to size bytes: a name stored as text as it is, a
// numbered name or no name as the number.
void DisplayName(const uint8_t* entry, char* out, int size) {
  const uint8_t* field = entry + CLR_CATALOG_ENTRY_NAME;
  char number[16];
  if (field[0] == 0) {
    wsprintfA(number, "%d", EntryNumber(entry));
  } else if (field[0] == CLR_CATALOG_NUMBERED_NAME) {
    // The number follows the marker byte and is stored as two binary bytes, so the field cannot be
    // copied as text.
    wsprintfA(number, "%u", static_cast<unsigned>(LeGetU16(field + 1)));
  } else {
    lstrcpynA(out, reinterpret_cast<const char*>(field), size);
    return;
  }
  lstrcpynA(out, number, size);
}

// Reads the file at path, or takes the built-in entry when it cannot be opened. Returns the
// bytes in use, 0 when the block could not grow.
size_t ReadCatalog(const char* path, MemBlock* block, int* count) {
  FILE* file = CmsFileOpenStream(path, 0);
  if (file) {
    // Even a file without a single entry gives 8000 here, the size of the tables, so 0 is left to
    // mean failure.
    const size_t used = ClrCatalogReadLines(file, block, count);
    CmsFileCloseStream(file);
    return used;
  }
  CmsFileMessage(1, path);
  size_t next = CLR_CATALOG_FIRST_ENTRY;
  // The built-in line passes through the same parser as a line of the file, and next ends up
  // behind its entry.
  return ClrCatalogAddLine(block, &next, count, ResLoadString(STR_BUILT_IN_LINE)) ? next : 0;
}

// For a load that fails after its block was made: it also takes back the user that ClrCatalogLoad
// had counted.
void FreeCatalog() {
  MemBlockRelease(&g_catalog.block);
  g_catalog.count = 0;
  --g_catalog.users;
}

}  // namespace

ColorRec ClrCatalogReference(int number) {
  ColorRec color = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&color, 0, number);
  ClrSetWord(&color, 2, 100);
  return color;
}

int ClrCatalogLoad() {
  CatalogState& c = g_catalog;
  // The user is counted before the work starts, so each failing path below has to uncount it;
  // otherwise the next call would report a catalogue that is not there.
  if (c.users++ > 0) return 1;
  c.block = MemBlockAlloc(FIRST_BLOCK_BYTES);
  if (!c.block) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, CmsErrorText(), 1);
    --c.users;
    return 0;
  }
  if (!ClrSharedFilePath(c.path, sizeof c.path, ResLoadString(STR_FILE_NAME))) {
    CmsFileMessage(1, c.path);
    FreeCatalog();
    return 0;
  }
  c.count = 0;
  const size_t used = ReadCatalog(c.path, c.block, &c.count);
  if (used == 0) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, CmsErrorText(), 1);
    FreeCatalog();
    return 0;
  }
  // Gives back the unused tail of the block. Entries are found by offsets, not pointers, so they
  // stay valid if the block moves.
  if (!MemBlockRealloc(c.block, used)) {
    ReportError(REPORT_CODE_BLOCK_RESIZE, __FILE__, __LINE__, CmsErrorText(), 1);
    FreeCatalog();
    return 0;
  }
  return 1;
}

int ClrCatalogRelease() {
  // A release without a user changes nothing, so the count cannot drop below zero.
  if (g_catalog.users > 0 && --g_catalog.users == 0) {
    MemBlockRelease(&g_catalog.block);
    g_catalog.count = 0;
  }
  return 1;
}

const uint8_t* ClrCatalogLock() {
  // A load made here counts as a user that ClrCatalogUnlock does not give back, so the catalogue
  // stays in memory for later queries until ClrCatalogRelease is called.
  if (g_catalog.users == 0 && !ClrCatalogLoad()) return nullptr;
  return static_cast<const uint8_t*>(MemBlockLock(g_catalog.block));
}

void ClrCatalogUnlock() { MemBlockUnlock(g_catalog.block); }

int ClrCatalogEntryExists(int16_t n) {
  // Number 0 stands for no spot colour and is accepted without loading the catalogue.
  if (n == 0) return 1;
  if (n < 0 || n >= CLR_CATALOG_ENTRIES) return 0;
  const uint8_t* block = LockOrReport();
  if (!block) return 0;
  const int exists = EntryByNumber(block, n) != nullptr;
  ClrCatalogUnlock();
  return exists;
}

void ClrCatalogColor(int n, ColorRec* out) {
  *out = ColorRec{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  if (n < 0 || n >= CLR_CATALOG_ENTRIES) return;
  const uint8_t* block = LockOrReport();
  if (!block) return;
  if (const uint8_t* entry = EntryByNumber(block, n)) {
    *out = ClrRecordRead(entry + CLR_CATALOG_ENTRY_COLOR);
  }
  ClrCatalogUnlock();
}

int ClrCatalogColorByOrder(int i, ColorRec* out) {
  const uint8_t* block = LockOrReport();
  if (!block) return 0;
  // The count is read after the lock, because the lock may be what loads the catalogue and sets
  // it.
  const int loaded = i >= 0 && i < g_catalog.count;
  if (loaded) *out = ClrCatalogReference(EntryNumber(EntryByOrder(block, i)));
  ClrCatalogUnlock();
  return loaded;
}

int ClrCatalogNameByOrder(int i, char* out, int size) {
  const uint8_t* block = LockOrReport();
  if (!block) return 0;
  const int loaded = i >= 0 && i < g_catalog.count;
  if (loaded) DisplayName(EntryByOrder(block, i), out, size);
  ClrCatalogUnlock();
  return loaded;
}

int SpotColorName(int n, char* out, int size) {
  const uint8_t* block = LockOrReport();
  if (!block) return 0;
  // Number 0 is kept out of the lookup: it shows the text for no spot colour even if the file has
  // an entry 0.
  const uint8_t* entry = n > 0 && n < CLR_CATALOG_ENTRIES ? EntryByNumber(block, n) : nullptr;
  if (n == 0) {
    lstrcpynA(out, ResLoadString(STR_NO_SPOT_COLOR), size);
  } else if (entry) {
    DisplayName(entry, out, size);
  } else {
    // The extra 16 bytes leave room for the digits of n in the format text.
    char text[RES_STRING_MAX + 16];
    wsprintfA(text, ResLoadString(STR_NUMBERED_NAME), n);
    lstrcpynA(out, text, size);
  }
  ClrCatalogUnlock();
  return 1;
}

int ClrCatalogFindName(char* name, int partial) {
  if (partial) CharUpperA(name);
  for (int n = 0; n < CLR_CATALOG_ENTRIES; ++n) {
    char shown[NAME_BYTES];
    // Failure means that the catalogue cannot be had, so the search stops at once instead of
    // reporting the same failure for each number.
    if (!SpotColorName(n, shown, sizeof shown)) return -1;
    if (partial ? ContainsAnyCase(shown, name) : strcasecmp(shown, name) == 0) {
      return n;
    }
  }
  return -1;
}

int ClrCatalogNameMatch(char* text, const char* pattern) {
  // A user may leave out the dashes: pattern "1234" finds "12-34", while "12-3" is compared with
  // the dashes in place. Removal works in place because kept never gets ahead of p.
  if (!std::strchr(pattern, '-')) {
    char* kept = text;
    for (const char* p = text; *p; ++p) {
      if (*p != '-') *kept++ = *p;
    }
    *kept = 0;
  }
  return ContainsAnyCase(text, pattern);
}

// The foreign palette table names the catalogue numbers of its positions in order.
int ClrCatalogFromTable(int i, uint16_t out[2]) {
  // out is filled before the checks, so a number without an entry is still written although the
  // result is 0.
  out[0] = 0;
  out[1] = 100;
  if (i < 0 || i > FOREIGN_TABLE_LAST) return 0;
  out[0] = static_cast<uint16_t>(i);
  return i == 0 || ClrCatalogEntryExists(static_cast<int16_t>(i));
}

void ClrCatalogNearest(ColorRec* out, const ColorRec* color) {
  int best = 1;
  // 765 is 3 * 255, the largest distance there is. Since only a smaller one counts, an entry that
  // far away does not replace the default number 1.
  int bestDistance = 765;
  // One lock for the whole search: a catalogue that cannot be had is reported once.
  const uint8_t* block = LockOrReport();
  for (int n = 1; block && n < CLR_CATALOG_ENTRIES; ++n) {
    // Only entries that exist can be the answer: a number without one would stand for black.
    const uint8_t* entry = EntryByNumber(block, n);
    if (!entry) continue;
    ColorRec rgb = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
    const ColorRec stored = ClrRecordRead(entry + CLR_CATALOG_ENTRY_COLOR);
    ClrConvertPlain(&rgb, CLR_RGB, &stored);
    int distance = 0;
    // color is compared as it is, so it must already be RGB; (10, 20, 30) against (12, 20, 25)
    // gives 2 + 0 + 5 = 7.
    for (int i = 0; i < 3; ++i) distance += std::abs(rgb.comp[i] - color->comp[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = n;
    }
  }
  if (block) ClrCatalogUnlock();
  *out = ClrCatalogReference(best);
}
