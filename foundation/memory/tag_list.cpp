// Block layouts (32-bit fields, offsets from the block's start):
//   indexed: total, count, table offset (12), the table of count + 1 item offsets (the last
//     one the end of the last item), a gap of 0 to 7 bytes, the items back to back;
//   tagged: total, count, table offset (16 + reserve), tag index offset, the reserve, the
//     table, the tags (the one at index k belongs to item count - 1 - k), the items.
#include "foundation/memory/tag_list.h"

#include <cstring>

#include "foundation/report.h"

namespace {

constexpr uint32_t INDEXED_TABLE = 12;
constexpr uint32_t TAGGED_HEADER = 16;

struct Head {
  uint32_t total;
  uint32_t count;
  uint32_t table;
  uint32_t tags;  // tagged form only
};

void Report(int code, int line) { ReportError(code, __FILE__, line, nullptr, 0); }

uint8_t* Lock(MemBlock* list, int line) {
  auto* b = static_cast<uint8_t*>(MemBlockLock(list));
  if (!b) Report(REPORT_CODE_BLOCK_LOCK, line);
  return b;
}

// Resizes the list's block; the new data pointer, or null after a report.
uint8_t* Resize(MemBlock* list, uint64_t total, int line) {
  if (total > INT32_MAX || !MemBlockRealloc(list, size_t(total))) {
    Report(REPORT_CODE_BLOCK_RESIZE, line);
    return nullptr;
  }
  return static_cast<uint8_t*>(MemBlockLock(list));
}

Head* HeadOf(void* b) { return static_cast<Head*>(b); }
uint32_t* Table(uint8_t* b) { return reinterpret_cast<uint32_t*>(b + HeadOf(b)->table); }
uint32_t* Tags(uint8_t* b) { return reinterpret_cast<uint32_t*>(b + HeadOf(b)->tags); }
uint32_t Gap(uint8_t* b) { return Table(b)[0] - (INDEXED_TABLE + 4 * (HeadOf(b)->count + 1)); }

bool InRange(uint8_t* b, int32_t index) { return index >= 0 && uint32_t(index) < HeadOf(b)->count; }

// Locks the list for work on its item `index`; null, after a report, when the block cannot be
// locked or holds no such item.
uint8_t* LockItem(MemBlock* list, int32_t index, int line) {
  uint8_t* b = Lock(list, line);
  if (b && !InRange(b, index)) {
    Report(REPORT_CODE_INVALID_ARG, line);
    return nullptr;
  }
  return b;
}

// Opens room for an item of n bytes before item i of the indexed form; the new item's offset.
// A table entry takes the gap, or every item moves up by 4 when the gap is too short.
uint32_t IndexedOpen(uint8_t* b, uint32_t i, uint32_t n, uint32_t move) {
  Head* h = HeadOf(b);
  uint32_t* e = Table(b);
  uint32_t c = h->count;
  uint32_t at = e[i];
  memmove(b + at + move + n, b + at, h->total - at);
  memmove(b + e[0] + move, b + e[0], at - e[0]);
  memmove(&e[i + 1], &e[i], 4 * (c + 1 - i));
  for (uint32_t k = 0; k <= c + 1; k++) e[k] += k < i ? move : k == i ? move : move + n;
  h->total += n + move;
  h->count = c + 1;
  return e[i];
}

// Cuts item i out of the indexed form; the block is not resized. The answer is the new total.
uint32_t IndexedCut(uint8_t* b, uint32_t i) {
  Head* h = HeadOf(b);
  uint32_t* e = Table(b);
  uint32_t c = h->count;
  uint32_t gap = Gap(b);
  uint32_t len = e[i + 1] - e[i];
  memmove(b + e[i], b + e[i + 1], h->total - e[i + 1]);
  for (uint32_t k = i + 1; k <= c; k++) e[k] -= len;
  memmove(&e[i], &e[i + 1], 4 * (c - i));
  h->total -= len;
  h->count = c - 1;
  if (gap >= 4) {
    memmove(b + e[0] - 4, b + e[0], h->total - e[0]);
    for (uint32_t k = 0; k < c; k++) e[k] -= 4;
    h->total -= 4;
  }
  return h->total;
}

// The position of the first item whose tag is not greater than `tag`.
uint32_t TaggedSearch(uint8_t* b, uint32_t tag, bool* found) {
  Head* h = HeadOf(b);
  uint32_t* tags = Tags(b);
  uint32_t j = 0;
  while (j < h->count && tags[h->count - 1 - j] > tag) j++;
  *found = j < h->count && tags[h->count - 1 - j] == tag;
  return j;
}

int TaggedInsert(MemBlock* list, uint8_t* b, uint32_t j, uint32_t tag, const void* data,
                 uint32_t n) {
  b = Resize(list, uint64_t(HeadOf(b)->total) + n + 8, __LINE__);
  if (!b) return -1;
  Head* h = HeadOf(b);
  uint32_t c = h->count;
  uint32_t* e = Table(b);
  uint32_t t = h->tags;
  uint32_t at = e[j];
  uint32_t total = h->total;
  // Items from j on move by 8 + n, those before by 8; the tags after the new one by 8, the
  // others by 4; then the table gets its entry.
  memmove(b + at + 8 + n, b + at, total - at);
  memmove(b + e[0] + 8, b + e[0], at - e[0]);
  memmove(b + t + 4 * (c - j) + 8, b + t + 4 * (c - j), 4 * j);
  memmove(b + t + 4, b + t, 4 * (c - j));
  memmove(&e[j + 1], &e[j], 4 * (c + 1 - j));
  for (uint32_t k = 0; k <= c + 1; k++) e[k] += k <= j ? 8 : 8 + n;
  h->tags = t + 4;
  Tags(b)[c - j] = tag;
  if (data) {
    memcpy(b + e[j], data, n);
  } else {
    memset(b + e[j], 0, n);
  }
  h->total = total + n + 8;
  h->count = c + 1;
  return 0;
}

void TaggedRemove(MemBlock* list, uint8_t* b, uint32_t j) {
  Head* h = HeadOf(b);
  uint32_t c = h->count;
  uint32_t* e = Table(b);
  uint32_t t = h->tags;
  uint32_t removed = c - 1 - j;  // the tag's index
  uint32_t first = e[0], at = e[j], after = e[j + 1], total = h->total;
  uint32_t len = after - at;
  memmove(&e[j], &e[j + 1], 4 * (c - j));
  memmove(b + t - 4, b + t, 4 * removed);
  memmove(b + t - 4 + 4 * removed, b + t + 4 * (removed + 1), 4 * (c - 1 - removed));
  memmove(b + first - 8, b + first, at - first);
  memmove(b + at - 8, b + after, total - after);
  for (uint32_t k = 0; k < c; k++) e[k] -= k < j ? 8 : 8 + len;
  h->tags = t - 4;
  h->count = c - 1;
  h->total = total - len - 8;
  MemBlockRealloc(list, h->total);
}

}  // namespace

MemBlock* TagListNew() {
  MemBlock* list = MemBlockAlloc(16);
  if (!list) {
    Report(REPORT_CODE_GENERAL, __LINE__);
    return nullptr;
  }
  auto* h = static_cast<Head*>(MemBlockLock(list));
  *h = {16, 0, INDEXED_TABLE, 16};  // the last word is the table's only entry
  return list;
}

void TagListRelease(MemBlock* list) {
  if (list) MemBlockFree(list);
}

int32_t TagListAppend(MemBlock* list, const void* data, int32_t length) {
  return length <= 0 ? -1 : TagListInsert(list, INT32_MAX, data, length);
}

int32_t TagListInsert(MemBlock* list, int32_t index, const void* data, int32_t length) {
  if (length <= 0) return -1;
  uint8_t* b = Lock(list, __LINE__);
  if (!b) return -1;
  if (index < 0) {
    Report(REPORT_CODE_INVALID_ARG, __LINE__);
    return -1;
  }
  uint32_t i = uint32_t(index) < HeadOf(b)->count ? uint32_t(index) : HeadOf(b)->count;
  uint32_t move = Gap(b) < 4 ? 4 : 0;
  b = Resize(list, uint64_t(HeadOf(b)->total) + uint32_t(length) + move, __LINE__);
  if (!b) return -1;
  uint32_t at = IndexedOpen(b, i, uint32_t(length), move);
  if (data) memcpy(b + at, data, uint32_t(length));
  return int32_t(HeadOf(b)->count);
}

int32_t TagListRemoveAt(MemBlock* list, int32_t index, void* buffer, int32_t length) {
  uint8_t* b = LockItem(list, index, __LINE__);
  if (!b) return -1;
  uint32_t* e = Table(b);
  uint32_t len = e[index + 1] - e[index];
  if (buffer && length > 0) memcpy(buffer, b + e[index], len < uint32_t(length) ? len : uint32_t(length));
  MemBlockRealloc(list, IndexedCut(b, uint32_t(index)));
  return int32_t(HeadOf(MemBlockLock(list))->count);
}

int32_t TagListReplaceAt(MemBlock* list, int32_t index, const void* data, int32_t length) {
  uint8_t* b = LockItem(list, index, __LINE__);
  if (!b) return -1;
  uint32_t* e = Table(b);
  if (length >= 0 && e[index + 1] - e[index] == uint32_t(length)) {
    if (data) memcpy(b + e[index], data, uint32_t(length));
    return int32_t(HeadOf(b)->count);
  }
  TagListRemoveAt(list, index, nullptr, 0);
  return TagListInsert(list, index, data, length);
}

int32_t TagListGetAt(MemBlock* list, int32_t index, void* buffer, int32_t length) {
  auto* b = static_cast<uint8_t*>(MemBlockLock(list));
  if (!b || !buffer) {
    Report(REPORT_CODE_INVALID_ARG, __LINE__);
    return -1;
  }
  if (!InRange(b, index)) return -1;
  if (length <= 0) return 0;
  uint32_t* e = Table(b);
  uint32_t n = e[index + 1] - e[index];
  if (n > uint32_t(length)) n = uint32_t(length);
  memcpy(buffer, b + e[index], n);
  return int32_t(n);
}

int32_t TagListLength(MemBlock* list) {
  uint8_t* b = Lock(list, __LINE__);
  return b ? int32_t(HeadOf(b)->count) : -1;
}

int32_t TagListForEach(MemBlock* list, TagListItemProc callback, void* user) {
  uint8_t* b = Lock(list, __LINE__);
  if (!b || !callback) return -1;
  uint32_t c = HeadOf(b)->count;
  uint32_t* e = Table(b);
  for (uint32_t i = 0; i < c; i++) {
    uint32_t len = e[i + 1] - e[i];
    if (len && !callback(b + e[i], int32_t(len), int32_t(i), user)) return int32_t(i);
  }
  return int32_t(c);
}

void* TagListItemAt(void* block, int32_t index, int32_t* length) {
  auto* b = static_cast<uint8_t*>(block);
  if (!b || !InRange(b, index)) {
    Report(REPORT_CODE_INVALID_ARG, __LINE__);
    if (length) *length = 0;
    return nullptr;
  }
  uint32_t* e = Table(b);
  if (length) *length = int32_t(e[index + 1] - e[index]);
  return b + e[index];
}

int32_t TagListCount(const void* block) { return block ? int32_t(static_cast<const Head*>(block)->count) : 0; }
int32_t TagListBytes(const void* block) { return block ? int32_t(static_cast<const Head*>(block)->total) : 0; }

MemBlock* TagListCreate(int32_t reserve) {
  if (reserve < 0 || reserve > INT32_MAX - 64) return nullptr;
  uint32_t r = uint32_t(reserve);
  MemBlock* list = MemBlockAlloc(r + 20);
  if (!list) {
    Report(REPORT_CODE_GENERAL, __LINE__);
    return nullptr;
  }
  auto* b = static_cast<uint8_t*>(MemBlockLock(list));
  *HeadOf(b) = {r + 20, 0, TAGGED_HEADER + r, r + 20};
  Table(b)[0] = r + 20;
  return list;
}

void TagListDestroy(MemBlock* list) { MemBlockFree(list); }

int TagListSet(MemBlock* list, uint32_t tag, const void* data, int32_t length) {
  uint8_t* b = Lock(list, __LINE__);
  if (!b || length < 0) return -1;
  bool found;
  uint32_t j = TaggedSearch(b, tag, &found);
  if (!found) return length == 0 ? 0 : TaggedInsert(list, b, j, tag, data, uint32_t(length));
  if (length == 0) {
    TaggedRemove(list, b, j);
    return 0;
  }
  // Resize the payload in place; the items after it move by the difference.
  uint32_t* e = Table(b);
  uint32_t old = e[j + 1] - e[j];
  uint32_t n = uint32_t(length);
  uint32_t total = HeadOf(b)->total;
  if (n > old) {
    b = Resize(list, uint64_t(total) + (n - old), __LINE__);
    if (!b) return -1;
    e = Table(b);
  }
  uint32_t after = e[j + 1];
  memmove(b + after + n - old, b + after, total - after);
  for (uint32_t k = j + 1; k <= HeadOf(b)->count; k++) e[k] += n - old;
  HeadOf(b)->total = total + n - old;
  if (data) memcpy(b + e[j], data, n);
  if (n < old) MemBlockRealloc(list, HeadOf(b)->total);
  return 0;
}

int32_t TagListGet(MemBlock* list, uint32_t tag, void* buffer, int32_t length) {
  auto* b = static_cast<uint8_t*>(MemBlockLock(list));
  if (!b) return -1;
  int32_t n;
  void* payload = TagListLookup(b, tag, &n);
  if (!payload) return 0;
  if (length < n) n = length < 0 ? 0 : length;
  if (buffer) memcpy(buffer, payload, size_t(n));
  return n;
}

int TagListFind(MemBlock* list, uint32_t tag) {
  void* b = MemBlockLock(list);
  int32_t n = 0;
  return b && TagListLookup(b, tag, &n) && n > 0 ? 1 : 0;
}

int32_t TagListEnum(MemBlock* list, TagListTagProc callback, void* user) {
  uint8_t* b = Lock(list, __LINE__);
  if (!b || !callback) return -1;
  uint32_t c = HeadOf(b)->count;
  uint32_t* e = Table(b);
  uint32_t* tags = Tags(b);
  for (uint32_t j = 0; j < c; j++) {
    if (!callback(b + e[j], tags[c - 1 - j], int32_t(e[j + 1] - e[j]), user)) break;
  }
  return int32_t(c);
}

void* TagListLookup(void* block, uint32_t tag, int32_t* length) {
  auto* b = static_cast<uint8_t*>(block);
  bool found = false;
  uint32_t j = b ? TaggedSearch(b, tag, &found) : 0;
  if (!found) {
    if (length) *length = 0;
    return nullptr;
  }
  uint32_t* e = Table(b);
  if (length) *length = int32_t(e[j + 1] - e[j]);
  return b + e[j];
}
