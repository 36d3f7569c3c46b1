/*
 * Keeps two growing lists in memory blocks: font entries with the character codes met in each, and
 * file names without duplicates. Adding a character finds its font by binary search, then extends
 * that entry or inserts a new one at the position the search gives, so the entries must stay
 * sorted. A file name is added after a linear search, into a buffer allocated ahead of need. The
 * font entries lie inside their block, which may move when it grows, while the file names hang off
 * their block through a separate pointer array.
 */
#include "print/font_list.h"

#include <cstring>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"
#include "print/print_job.h"

namespace {

void Report(int code, int line) { ReportError(code, __FILE__, line, nullptr, 1); }

// Orders by size, then face, then the masked style bits. Fonts that differ just in the bits above
// the low 18 share one entry, which keeps the styleBits it was created with.
int Compare(const PsFontEntry& e, const PsFontKey& f) {
  if (e.size != f.size) return e.size < f.size ? -1 : 1;
  if (e.face != f.face) return e.face < f.face ? -1 : 1;
  const uint32_t a = e.styleBits & FONT_STYLE_KEY_MASK, b = f.styleBits & FONT_STYLE_KEY_MASK;
  if (a != b) return a < b ? -1 : 1;
  return 0;
}

// Stores each code once. When 256 codes are held, a further new one is not stored: it sets the
// outlines flag and charCount stays at 256.
void RecordCode(PsFontEntry& e, uint16_t code, bool printable) {
  for (int32_t i = 0; i < e.charCount && i < FONT_CHARS_MAX; ++i)
    if (e.chars[i] == code) return;
  e.flags |= FONT_FLAG_USED | (printable ? FONT_FLAG_PRINTABLE : 0);
  // A font with more codes than an entry holds is sent as outlines.
  if (e.charCount >= FONT_CHARS_MAX) {
    e.flags |= FONT_FLAG_OUTLINES;
    return;
  }
  e.chars[e.charCount++] = code;
}

// Unused buffers are allocated too, so `count` must be free + used, not just the names in use.
void FreeTexts(char** texts, uint32_t count) {
  if (!texts) return;
  for (uint32_t i = 0; i < count; ++i) MemFree(texts[i]);
  MemFree(texts);
}

FileNameData* LockFiles(MemBlock* list, int line) {
  auto* d = static_cast<FileNameData*>(MemBlockLock(list));
  if (!d) Report(REPORT_CODE_BLOCK_LOCK, line);
  return d;
}

}  // namespace

MemBlock* PrnFontListCreate() {
  // Room for 26 entries while the capacity says 25; PrnFontListAddChar keeps the same spare entry
  // when it grows the block.
  MemBlock* block = MemBlockAlloc(FontListBytes(FONT_LIST_GROW_BY + 1));
  if (!block) {
    Report(REPORT_CODE_GENERAL, __LINE__);
    return nullptr;
  }
  auto* d = static_cast<FontUsageData*>(MemBlockLock(block));
  d->capacity = FONT_LIST_GROW_BY;
  d->count = 0;
  MemBlockUnlock(block);
  return block;
}

// Needs the entries sorted as Compare orders them. For a missing font `indexOut` is its insertion
// point: with sizes 8, 10 and 14 and a key of size 12, lo ends at 2.
int PrnFontListFind(const FontUsageData* data, const PsFontKey* font, uint32_t* indexOut) {
  // Signed bounds let hi reach -1, for an empty list or a key before the first entry, which ends
  // the loop.
  int64_t lo = 0, hi = int64_t(data->count) - 1;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    const int c = Compare(data->entries[mid], *font);
    if (c == 0) {
      *indexOut = uint32_t(mid);
      return 1;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  *indexOut = uint32_t(lo);
  return 0;
}

int PrnFontListAddChar(MemBlock* list, const PsFontKey* font, uint16_t code,
                       int32_t bitmapCandidate, int32_t driverFont, const char* name) {
  auto* d = static_cast<FontUsageData*>(MemBlockLock(list));
  if (!d) {
    Report(REPORT_CODE_BLOCK_LOCK, __LINE__);
    return 0;
  }
  // The space, code 32, and the codes below it do not mark the font as printable.
  const bool printable = code > 32;
  uint32_t k = 0;
  if (PrnFontListFind(d, font, &k)) {
    PsFontEntry& e = d->entries[k];
    RecordCode(e, code, printable);
    // Goes from 0 to 1 and is not cleared here, so one candidate use marks the font for good.
    if (!e.bitmapCandidate && bitmapCandidate) e.bitmapCandidate = 1;
    return 1;
  }
  if (d->count >= d->capacity) {
    if (!MemBlockRealloc(list, FontListBytes(d->capacity + FONT_LIST_GROW_BY + 1))) {
      Report(REPORT_CODE_BLOCK_RESIZE, __LINE__);
      return 0;
    }
    // The resize may move the block, so the pointer is taken again; k is an index and stays right.
    d = static_cast<FontUsageData*>(MemBlockLock(list));
    if (!d) {
      Report(REPORT_CODE_BLOCK_LOCK, __LINE__);
      return 0;
    }
    d->capacity += FONT_LIST_GROW_BY;
  }
  // Opens a gap at k: with 3 entries and k = 1, entries 1 and 2 move to 2 and 3. At k = count
  // nothing moves.
  std::memmove(&d->entries[k + 1], &d->entries[k], sizeof(PsFontEntry) * (d->count - k));
  PsFontEntry& e = d->entries[k];
  // The gap still holds old bytes; zeroing gives the fields not set below, such as mode and
  // nameKind, a defined start.
  std::memset(&e, 0, sizeof e);
  e.face = font->face;
  e.size = font->size;
  e.styleBits = font->styleBits;
  e.driverFont = driverFont;
  if (driverFont && name) lstrcpynA(e.resourceName, name, FONT_RESOURCE_NAME_BYTES);
  e.charCount = 1;
  e.flags = FONT_FLAG_USED | (printable ? FONT_FLAG_PRINTABLE : 0);
  e.chars[0] = code;
  e.bitmapCandidate = bitmapCandidate;
  d->count += 1;
  MemBlockUnlock(list);
  return 1;
}

int PrnFontListFromRequest(PrintJob* job) {
  if (!job->request || !job->request->fontUsage || !job->outputState) return 0;
  const auto* src = static_cast<const FontUsageData*>(job->request->fontUsage);
  PrintOutputState* os = job->outputState;
  // With capacity 25 and count 10 this makes room for 36 entries. The copied header still says 25,
  // so later additions grow the block at that count.
  const size_t bytes = FontListBytes(src->capacity + src->count + 1);
  const bool made = os->fontUsage ? MemBlockRealloc(os->fontUsage, bytes) != nullptr
                                  : (os->fontUsage = MemBlockAlloc(bytes)) != nullptr;
  if (!made) {
    Report(REPORT_CODE_BLOCK_RESIZE, __LINE__);
    // The previous list goes as well, and the cleared pointer keeps later code from using it.
    MemBlockFree(os->fontUsage);
    os->fontUsage = nullptr;
    job->colorFlags &= ~COLOR_FONTS_FROM_REQUEST;
    return 0;
  }
  auto* d = static_cast<FontUsageData*>(MemBlockLock(os->fontUsage));
  std::memcpy(d, src, FontListBytes(src->count));
  return 1;
}

MemBlock* PrnFileListCreate() {
  MemBlock* block = MemBlockAlloc(sizeof(FileNameData));
  if (!block) {
    Report(REPORT_CODE_GENERAL, __LINE__);
    return nullptr;
  }
  FileNameData* d = LockFiles(block, __LINE__);
  if (!d) return block;
  // PrnFileListGrow reads these fields as the old state, so they must be zero first. If that
  // growth fails, the block is still returned as an empty list.
  d->used = 0;
  d->free = 0;
  d->texts = nullptr;
  if (!PrnFileListGrow(block, FILE_LIST_GROW_BY)) Report(REPORT_CODE_GENERAL, __LINE__);
  return block;
}

// Sets the number of buffers, up or down, but not below the names in use. New buffers are
// allocated before the list changes, so a failure leaves it intact. Kept texts move by pointer and
// keep their addresses.
FileNameData* PrnFileListGrow(MemBlock* list, uint32_t total) {
  FileNameData* d = LockFiles(list, __LINE__);
  if (!d || total < d->used) return nullptr;
  const uint32_t old = d->free + d->used;
  auto** texts = static_cast<char**>(MemCalloc(total, sizeof(char*)));
  if (!texts) return nullptr;
  for (uint32_t i = old; i < total; ++i)
    if (!(texts[i] = static_cast<char*>(MemCalloc(1, FILE_NAME_BYTES)))) {
      for (uint32_t j = old; j < i; ++j) MemFree(texts[j]);
      MemFree(texts);
      return nullptr;
    }
  // The texts there are move into the new array.
  for (uint32_t i = 0; i < old; ++i) {
    if (i < total)
      texts[i] = d->texts[i];
    else
      MemFree(d->texts[i]);
  }
  MemFree(d->texts);
  d->texts = texts;
  d->free = total - d->used;
  return d;
}

MemBlock* PrnFileListCopy(MemBlock* list) {
  if (!list) return nullptr;
  FileNameData* s = LockFiles(list, __LINE__);
  if (!s) return nullptr;
  MemBlock* copy = PrnFileListCreate();
  FileNameData* d = copy ? LockFiles(copy, __LINE__) : nullptr;
  const uint32_t total = s->free + s->used;
  if (d && d->texts && d->free + d->used < total) d = PrnFileListGrow(copy, total);
  if (!d || !d->texts) {
    Report(REPORT_CODE_GENERAL, __LINE__);
    PrnFileListFree(copy);
    return nullptr;
  }
  for (uint32_t i = 0; i < s->used; ++i) lstrcpynA(d->texts[i], s->texts[i], FILE_NAME_BYTES);
  // The copy's own buffers are split anew: for a source with 7 used and 3 free, the copy grows
  // from 5 to 10 and ends with the same split.
  const uint32_t own = d->free + d->used;
  d->used = s->used;
  d->free = own - s->used;
  return copy;
}

void PrnFileListFree(MemBlock* list) {
  if (!list) return;
  if (FileNameData* d = LockFiles(list, __LINE__)) {
    FreeTexts(d->texts, d->free + d->used);
    d->texts = nullptr;
    d->free = d->used = 0;
  }
  MemBlockFree(list);
}

// Returns 1 when the name was added; a missing list, a duplicate and a failure all give 0.
int PrnFileListAdd(MemBlock* list, const char* name) {
  if (!list) return 0;
  FileNameData* d = LockFiles(list, __LINE__);
  if (!d || PrnFileListContains(d, name)) return 0;
  if (d->free == 0 && !(d = PrnFileListGrow(list, d->used + FILE_LIST_GROW_BY))) {
    Report(REPORT_CODE_GENERAL, __LINE__);
    return 0;
  }
  lstrcpynA(d->texts[d->used], name, FILE_NAME_BYTES);
  d->used += 1;
  d->free -= 1;
  return 1;
}

// Compares byte for byte, so names that differ just in case count as two.
int PrnFileListContains(const FileNameData* data, const char* name) {
  for (uint32_t i = 0; i < data->used; ++i)
    if (std::strcmp(data->texts[i], name) == 0) return 1;
  return 0;
}
